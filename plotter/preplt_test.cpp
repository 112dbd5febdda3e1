/*
 * Writes small data files with chosen header words and samples into a temporary directory, runs
 * plot preparation on them and compares the records it fills with values worked out by hand. trace
 * and ramp build the contents; prepare writes them, starts the library, loads the defaults, sets
 * the options and calls PREPLT, in an order that matters. The Prep it returns carries the records
 * and the captured console text. Several tests also look into state shared by the whole process
 * (file slots, strings, units), so they read it before another run begins. The last test goes
 * through the command line instead of setting the options itself.
 */
#include "plotter/preplt.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "lib/bbfsubs.hpp"
#include "lib/lunsubs.hpp"
#include "lib/sssubs.hpp"
#include "lib/strings.hpp"
#include "lib/words.hpp"
#include "platform/platform.hpp"
#include "plotter/getprm_testing.hpp"
#include "plotter/plotctx.hpp"
#include "plotter/pltrec.hpp"
#include "plotter/preplt_testing.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// Marks a value as not given. In TPAGE, TBEGIN and TEND preparation then picks one itself; in
// AMPHI and AMPLO it is the P that asks for a limit taken from the peak.
constexpr float kP = -12345.0f;

// Packs two letters into the integer form of a header word, so that the cases below can be written
// as text.
int code(const char* c) {
  int i = 0;
  C2TOI(c, i);
  return i;
}

// A data file: 100 samples per second of VALUES, first sample at 10:15:02.500
// on day 5 of 1990 (shifted by SECONDS), stage 2, its end time in word 92.
kt::BbfContent trace(std::vector<float> values, int seconds = 0) {
  kt::BbfContent c;
  // The keys are header word numbers. SECONDS is added to word 14 without a carry into the
  // minutes, so 2 + SECONDS has to stay below 60.
  c.ints = {{10, 90}, {11, 5}, {12, 10}, {13, 15}, {14, 2 + seconds}, {15, 500}, {16, 0}};
  // The end time is the sample count over the rate: 300 values give 3.0 seconds, an empty list
  // gives 0. Tests that change word 5 or the samples afterwards must set word 92 themselves if it
  // matters.
  c.reals = {{5, 100.0f}, {92, static_cast<float>(values.size()) / 100.0f}};
  // The move has to follow the size() above, which would otherwise count a vector already emptied.
  c.values = std::move(values);
  return c;
}

// A sawtooth from 0 to 49 times SCALE that repeats every 50 samples. From 50 samples on the peak
// is 49 * SCALE, first reached at 0.49 s at 100 samples per second; ramp(10) only gets to 9 *
// SCALE.
std::vector<float> ramp(int n, float scale = 1.0f) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(scale * static_cast<float>(i % 50));
  return v;
}

// What one run leaves behind. The records are a copy of their own, but keys and handles in them
// refer to library tables outside this struct, which the next run may change.
struct Prep {
  PlotContext ctx;
  kt::Outcome out;
  std::string console() const { return out.console; }
};

// Writes the files (named A.R01, B.R01, ...) and runs the plotter's road up
// to preparation; SETUP may change the options and records first.
Prep prepare(const kt::TempDir& dir, const std::vector<kt::BbfContent>& files,
             const std::function<void(PlotContext&)>& setup = {}) {
  kt::fresh();
  Prep p;
  // Everything runs inside kt::run, so that a run ended by PREPLT comes back as an outcome with
  // status and console text.
  p.out = kt::run([&] {
    int nlun, in, imsg, maxss, maxch;
    LIBINI(nlun, in, imsg, maxss, maxch);
    for (std::size_t i = 0; i < files.size(); ++i)
      kt::write_bbf(dir.file(std::string(1, static_cast<char>('A' + i)) + ".R01"), files[i]);
    // The defaults come before the assignments below and before SETUP, so that the test's own
    // values have the last word.
    PLTDEF(p.ctx);
    p.ctx.opt.MSGLUN = imsg;
    p.ctx.opt.NDFILE = static_cast<int>(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
      p.ctx.opt.IDFNAM[i] = IS2IN(std::string(1, static_cast<char>('A' + i)) + ".R01");
    // An empty std::function throws when called, hence the test. SETUP comes last and may
    // therefore override the message unit, file count and names too.
    if (setup) setup(p.ctx);
    PREPLT(p.ctx);
  });
  return p;
}

// Cuts the blank padding at the end only; leading blanks stay, which is why the expected
// start-time labels begin with one.
std::string trimmed(const std::string& s) { return s.substr(0, static_cast<std::size_t>(NBLAST(s))); }

// Letter codes in word 43 go before those in word 40, and word 254 counts when neither settles the
// kind. Word 4 at -1 changes the result: AC with 2 in word 254 is kind 1 without it and kind 2
// with it, while EH stays 8 either way.
TEST(Preplt, DataKindFromTheHeaderCodes) {
  struct Case {
    const char* name;
    const char* c1;  // word 43
    const char* c2;  // word 40
    int word4, word254;
    int kind;
  } cases[] = {
      {"nothing known", nullptr, nullptr, 0, 0, 4},
      {"AC", "AC", nullptr, 0, 2, 1},
      {"AC, digitally recorded", "AC", nullptr, -1, 2, 2},
      {"VL", "vl", nullptr, 0, 0, 2},
      {"DP", "DP", "FB", 0, 0, 3},
      {"IR", "IR", nullptr, 0, 0, 5},
      {"FB second", "XX", "FB", 0, 3, 1},
      {"VT second", nullptr, "VT", 0, 0, 2},
      {"word 254", nullptr, nullptr, 0, 3, 3},
      {"word 254 out of range", nullptr, nullptr, 0, 7, 4},
      {"EH whatever else", "EH", "FB", -1, 2, 8},
      {"digital counts", nullptr, nullptr, -1, 0, 6},
      {"word 4 undefined", nullptr, nullptr, -32768, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kt::TempDir dir;
    kt::BbfContent f = trace(ramp(10));
    // A null code or a zero leaves the word out of the content altogether, so these cases run with
    // whatever the writer puts into unset words.
    if (c.c1) f.ints[43] = code(c.c1);
    if (c.c2) f.ints[40] = code(c.c2);
    if (c.word4 != 0) f.ints[4] = c.word4;
    if (c.word254 != 0) f.ints[254] = c.word254;
    const Prep p = prepare(dir, {f});
    EXPECT_FALSE(p.out.ended) << p.console();
    EXPECT_EQ(p.ctx.pltcom.KIND[0], c.kind);
    // The row is picked by its name, so renaming it in the table would silently drop these two
    // checks.
    if (std::string(c.name) == "digital counts") {
      EXPECT_EQ(p.ctx.trccom.CNVFAC[0], 1.0f);
      EXPECT_EQ(p.console(), "");  // counts as they are: no DBS report
    }
  }
}

// The code BU sits in the same word 43 that names the data kinds, but it ends the run. The console
// is compared whole, blank records and return code included.
TEST(Preplt, FiltroOutputIsRefused) {
  kt::TempDir dir;
  kt::BbfContent f = trace(ramp(10));
  f.ints[43] = code("BU");
  const Prep p = prepare(dir, {f});
  EXPECT_TRUE(p.out.ended);
  EXPECT_EQ(p.out.status, 2);
  EXPECT_EQ(p.console(), kt::records({"", " *** Sorry, but ZELPAR cannot plot FILTRO output files on",
                                      "     this PC/DOScomputer.  Ending run. ***", "", " Return code 2"}) +
                             "\n");
}

TEST(Preplt, LayoutChecks) {
  struct Case {
    const char* name;
    float l, r, b, t, ysize, yspace;
    std::string refusal;  // "" when it passes
  } cases[] = {
      {"defaults", 0.15f, 0.95f, -0.05f, -0.9f, 0.0f, 0.0f, ""},
      {"signed margins", -0.15f, 0.95f, 0.05f, 0.9f, 1.0f, -0.5f, ""},
      {"left equals right", 0.5f, 0.5f, 0.05f, 0.9f, 0, 0,
       kt::records({"", " *** Sorry, but plot margins given are unworkable.",
                    "     Unsigned values should all be between 0.0 and 1.0 with left < right and bottom < top.",
                    "     left, right =  5.00000E-01  5.00000E-01", "     bottom,top  =  5.00000E-02  9.00000E-01"})},
      {"right beyond the page", 0.15f, 1.2f, -0.05f, -0.9f, 0, 0,
       kt::records({"", " *** Sorry, but plot margins given are unworkable.",
                    "     Unsigned values should all be between 0.0 and 1.0 with left < right and bottom < top.",
                    "     left, right =  1.50000E-01  1.20000E+00", "     bottom,top  =  5.00000E-02  9.00000E-01"})},
      {"YSIZE too big", 0.15f, 0.95f, -0.05f, -0.9f, 1.001f, 0,
       kt::records({"", " *** Sorry, but YSIZE =   1.001 is not allowed.",
                    "     It should be between 0.0 and 1.0.  See $HELP KESTR ***"})},
      {"YSIZE negative", 0.15f, 0.95f, -0.05f, -0.9f, -0.5f, 0,
       kt::records({"", " *** Sorry, but YSIZE =  -0.500 is not allowed.",
                    "     It should be between 0.0 and 1.0.  See $HELP KESTR ***"})},
      {"YSPACE of 1", 0.15f, 0.95f, -0.05f, -0.9f, 0, -1.0f,
       kt::records({"", " *** Sorry, but YSPACE =  -1.000 is not allowed.",
                    "     It should be between 0.0 and 1.0.  See $HELP KESTR ***"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kt::TempDir dir;
    const Prep p = prepare(dir, {trace(ramp(10))}, [&](PlotContext& ctx) {
      PltCom& pc = ctx.pltcom;
      pc.XMARGL = c.l;
      pc.XMARGR = c.r;
      pc.YMARGB = c.b;
      pc.YMARGT = c.t;
      pc.YSIZE = c.ysize;
      pc.YSPACE = c.yspace;
    });
    if (c.refusal.empty()) {
      EXPECT_FALSE(p.out.ended) << p.console();
    } else {
      EXPECT_TRUE(p.out.ended);
      // Each layout refusal ends the run through the same routine, so the tail is written once
      // here and the table holds only the part that differs.
      EXPECT_EQ(p.console(),
                c.refusal + "\n\n*** WOE: abnormal end.\n    Ending run in subroutine WOE.\n\nReturn code 2\n");
    }
  }
}

// TICKPG is minus the page length over the tick step: 120 s at a step of 10 gives -12, 300 s gives
// -30. With ALL (-1) the page length is the window, and a start of 2.5 s is first taken down to 2,
// so 50 - 2 = 48 ticks.
TEST(Preplt, TickTable) {
  struct Case {
    float tpage, tbegin, tend;
    float tickdt;
    int ntklbl;
    float tickpg;
  } cases[] = {
      {20, kP, kP, 1, 2, -20},    {5, kP, kP, 1, 1, -5},
      {8, kP, kP, 1, 2, -8},      {40, kP, kP, 1, 5, -40},
      {100, kP, kP, 1, 10, -100}, {120, kP, kP, 10, 1, -12},
      {300, kP, kP, 10, 6, -30},  {1000, kP, kP, 60, 2, -1000.0f / 60.0f},
      {kP, kP, kP, 1, 2, -20},                             // no time per page: 20 seconds
      {kP, 0, 12, 1, 2, -12},                              // the window is shorter
      {kP, 0, 60, 1, 2, -20},     {-1, 0, 50, 1, 5, -50},  // ALL: one page over the window
      {-1, 2.5f, 50, 1, 5, -48},                           // from the whole second before the start
      {-1, 0, kP, 1, 2, -10.0f},                           // the window ends with the data (10 s)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tpage) + " " + std::to_string(c.tbegin) + " " + std::to_string(c.tend));
    kt::TempDir dir;
    // 1000 samples end the data at 10 s, the figure the row with an open window end relies on.
    const Prep p = prepare(dir, {trace(ramp(1000))}, [&](PlotContext& ctx) {
      ctx.opt.TPAGE = c.tpage;
      ctx.pltcom.TBEGIN = c.tbegin;
      ctx.pltcom.TEND = c.tend;
    });
    ASSERT_FALSE(p.out.ended) << p.console();
    EXPECT_EQ(p.ctx.pltcom.TICKDT, c.tickdt);
    EXPECT_EQ(p.ctx.pltcom.NTKLBL, c.ntklbl);
    EXPECT_FLOAT_EQ(p.ctx.pltcom.TICKPG, c.tickpg);
    // ALL must survive in TPAGE as -1; the length of the single page shows only in TICKPG.
    if (c.tpage == -1) {
      EXPECT_EQ(p.ctx.opt.TPAGE, -1.0f);
    }
  }
}

// The window length comes out as 5 - 10 = -5, which is less than the usual 20 seconds but must not
// shorten the page.
TEST(Preplt, TimePerPageNeverZeroOrNegative) {
  // The data start at 10 s (tstart), the window is given as ending at 5 s.
  kt::TempDir dir;
  kt::BbfContent f = trace(ramp(100));
  // Word 90 moves the trace along its axis, so the end in word 92 moves with it: 10 s plus 100
  // samples at 100 per second is 11 s.
  f.reals[90] = 10.0f;
  f.reals[92] = 11.0f;
  const Prep p = prepare(dir, {f}, [](PlotContext& ctx) { ctx.pltcom.TEND = 5.0f; });
  ASSERT_FALSE(p.out.ended) << p.console();
  EXPECT_EQ(p.ctx.pltcom.TBEGIN, 10.0f);
  EXPECT_EQ(p.ctx.pltcom.TEND, 5.0f);
  EXPECT_EQ(p.ctx.opt.TPAGE, 20.0f);
  EXPECT_EQ(p.ctx.pltcom.TICKPG, -20.0f);
  // The scan reads from 10 s to the open end: the peak is found.
  EXPECT_EQ(p.ctx.pltcom.PKVAL[0], 49.0f);
}

// The sample lag and tstart both count towards the start: A begins at 2.5 + 0.012 = 2.512 s, B at
// 3.5 + 10 = 13.5 s, which leaves 10.988 s between them. The labels keep the clock time as
// recorded and name the lag or pad separately.
TEST(Preplt, StartTimesTofsetAndLabels) {
  kt::TempDir dir;
  kt::BbfContent a = trace(ramp(300)), b = trace(ramp(300), 1);
  a.reals[6] = 0.012f;  // sample lag
  b.reals[90] = 10.0f;  // tstart
  const Prep p = prepare(dir, {a, b});
  ASSERT_FALSE(p.out.ended) << p.console();
  // Trace 1 is the reference (2.512 s against 13.5 s); every offset gets
  // the reference's tstart (0).
  EXPECT_EQ(p.ctx.trccom.TOFSET[0], 0.0f);
  EXPECT_FLOAT_EQ(p.ctx.trccom.TOFSET[1], 10.988f);
  EXPECT_EQ(trimmed(p.ctx.filcom.TSLBL[0]), " 5jan90 10:15:02.500 + 0.012 sec. correction");
  EXPECT_EQ(trimmed(p.ctx.filcom.TSLBL[1]), " 5jan90 10:15:03.500 + 10. sec. pad");
  EXPECT_EQ(p.ctx.pltcom.TBEGIN, 0.0f);
  EXPECT_NE(p.console().find("    Synchronization:"), std::string::npos);
  // Without synchronisation: no tables, no labels, no offsets.
  const Prep q = prepare(dir, {a, b}, [](PlotContext& ctx) { ctx.opt.LSYNC = false; });
  EXPECT_EQ(q.console(), "");
  EXPECT_EQ(q.ctx.trccom.TOFSET[1], 0.0f);
  EXPECT_EQ(trimmed(q.ctx.filcom.TSLBL[1]), "");
}

// ALL is stored as -1 in TPAGE. Taken as a span of time, even a difference of 0 between two start
// times would exceed it.
TEST(Preplt, SynchronisationWindowWithAll) {
  kt::TempDir dir;
  const Prep p = prepare(dir, {trace(ramp(300)), trace(ramp(300))}, [](PlotContext& ctx) { ctx.opt.TPAGE = -1.0f; });
  ASSERT_FALSE(p.out.ended);
  // Equal start times match: ALL does not make them "too different".
  EXPECT_NE(p.console().find("Corrected times of first samples match."), std::string::npos) << p.console();
  EXPECT_EQ(p.console().find("too different"), std::string::npos);
}

// One trace without an end time opens the window for all of them, up to 2000 s. Both file orders
// are tried because a running maximum could lose the unknown end when a known one follows.
TEST(Preplt, UnknownEndReadsToTheOpenEnd) {
  kt::BbfContent known = trace(ramp(300)), unknown = trace(ramp(300));
  // The header says 30 s although the samples last only 3 s, so the last check shows that the end
  // is taken from word 92 and not from the sample count.
  known.reals[92] = 30.0f;  // record end time
  unknown.reals.erase(92);
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order);
    kt::TempDir dir;
    const std::vector<kt::BbfContent> files =
        order == 0 ? std::vector<kt::BbfContent>{unknown, known} : std::vector<kt::BbfContent>{known, unknown};
    const Prep p = prepare(dir, files, [](PlotContext& ctx) { ctx.opt.LSYNC = false; });
    ASSERT_FALSE(p.out.ended);
    EXPECT_EQ(p.ctx.pltcom.TEND, 2000.0f);
  }
  kt::TempDir dir;
  const Prep p = prepare(dir, {known}, [](PlotContext& ctx) { ctx.opt.LSYNC = false; });
  EXPECT_EQ(p.ctx.pltcom.TEND, 30.0f);
}

// The pad words hold a block counted from 1 and a position in a block of 128. N1 = 200 samples of
// leading pad put the first real sample at 200 / 100 = 2.00 s; N2 = 800 is the last real one, at
// 799 / 100 = 7.99 s. The tstart of 1.5 s then gives 3.5 and 9.49.
TEST(Preplt, PadsRemoved) {
  kt::TempDir dir;
  kt::BbfContent f = trace(ramp(1000));
  f.ints[4] = 1;
  f.ints[60] = 2;  // N1 = 128 + 72 = 200
  f.ints[61] = 72;
  f.ints[62] = 7;  // N2 = 6 * 128 + 32 = 800
  f.ints[63] = 32;
  f.reals[90] = 1.5f;
  const Prep p = prepare(dir, {f}, [](PlotContext& ctx) { ctx.opt.LRMPAD = true; });
  ASSERT_FALSE(p.out.ended);
  // 2.0 and 7.99 seconds, moved by the tstart of the only trace.
  EXPECT_FLOAT_EQ(p.ctx.trccom.PADBEG[0], 3.5f);
  EXPECT_FLOAT_EQ(p.ctx.trccom.PADEND[0], 9.49f);
  // Without a window of its own the plot runs from pad edge to pad edge, not over the whole
  // record.
  EXPECT_FLOAT_EQ(p.ctx.pltcom.TBEGIN, 3.5f);
  EXPECT_FLOAT_EQ(p.ctx.pltcom.TEND, 9.49f);
}

// PKVAL keeps its sign, but a limit asked for with P takes the magnitude: a peak of -30 gives 30
// as the high limit and -30 as the low one. When both are P and the header peak serves, the
// markers stay in place; after a scan they are replaced by plus and minus the peak.
TEST(Preplt, PeaksAndLimits) {
  struct Case {
    const char* name;
    bool header_peak;
    float tbegin;
    float amphi, amplo;
    float pkval, hi, lo;
  } cases[] = {
      // Header peak (word 95: -30) over the whole window: no scan.
      {"header, both P", true, kP, kP, kP, -30.0f, kP, kP},
      {"header, P and a value", true, kP, kP, -5.0f, -30.0f, 30.0f, -5.0f},
      {"header, a value and P", true, kP, 5.0f, kP, -30.0f, 5.0f, -30.0f},
      {"header, values", true, kP, 5.0f, -5.0f, -30.0f, 5.0f, -5.0f},
      // A partial window is scanned: the data's own peak (-49 at 9.8 s).
      {"partial window, both P", true, 1.0f, kP, kP, -49.0f, 49.0f, -49.0f},
      {"no header peak, both P", false, kP, kP, kP, -49.0f, 49.0f, -49.0f},
      {"no header peak, values", false, kP, 0.0f, 0.0f, -49.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kt::TempDir dir;
    // The samples reach -49 while the header claims -30, so the result tells which of the two was
    // used.
    kt::BbfContent f = trace(ramp(1000, -1.0f));
    if (c.header_peak) {
      f.reals[94] = 3.0f;
      f.reals[95] = -30.0f;
    }
    const Prep p = prepare(dir, {f}, [&](PlotContext& ctx) {
      ctx.pltcom.TBEGIN = c.tbegin;
      ctx.pltcom.AMPHI[0] = c.amphi;
      ctx.pltcom.AMPLO[0] = c.amplo;
    });
    ASSERT_FALSE(p.out.ended) << p.console();
    EXPECT_EQ(p.ctx.pltcom.PKVAL[0], c.pkval);
    EXPECT_EQ(p.ctx.pltcom.AMPHI[0], c.hi);
    EXPECT_EQ(p.ctx.pltcom.AMPLO[0], c.lo);
    // The file is back at its first data block for the engine.
    EXPECT_EQ(BBFBLK(-1, p.ctx.trccom.TRKEY[0]), BBFBLK(-5, p.ctx.trccom.TRKEY[0]));
    // DBLK0 lies one below the first data block, so adding a block number counted from 1 gives the
    // block in the file.
    EXPECT_EQ(p.ctx.trccom.DBLK0[0], BBFBLK(-5, p.ctx.trccom.TRKEY[0]) - 1);
  }
  // Larger of the two header peaks, baseline removed (stage 1).
  kt::TempDir dir;
  kt::BbfContent f = trace(ramp(100));
  // This replaces the whole map, so the rate and end time have to be given again. Words 94 to 97
  // are two pairs of time and value, word 98 the baseline: 10 - 4 = 6 and -20 - 4 = -24, and the
  // second wins by magnitude, at 2 s.
  f.reals = {{5, 100.0f}, {92, 1.0f}, {94, 1.0f}, {95, 10.0f}, {96, 2.0f}, {97, -20.0f}, {98, 4.0f}, {103, 1.0f}};
  const Prep q = prepare(dir, {f});
  EXPECT_EQ(q.ctx.pltcom.PKVAL[0], -24.0f);
  EXPECT_EQ(q.ctx.pltcom.PKTIME[0], 2.0f);
  EXPECT_EQ(q.ctx.trccom.BASLIN[0], 4.0f);
}

// The data end at 1 s, long before the window. The peak becomes 0, and so do the P limits, so that
// no marker is left behind as an amplitude.
TEST(Preplt, WindowWithoutSamplesHasNoPeak) {
  kt::TempDir dir;
  const Prep p = prepare(dir, {trace(ramp(100))}, [](PlotContext& ctx) {
    ctx.pltcom.TBEGIN = 50.0f;
    ctx.pltcom.TEND = 60.0f;
    ctx.pltcom.AMPHI[0] = kP;
    ctx.pltcom.AMPLO[0] = kP;
  });
  ASSERT_FALSE(p.out.ended);
  EXPECT_EQ(p.ctx.pltcom.PKVAL[0], 0.0f);
  EXPECT_EQ(p.ctx.pltcom.PKTIME[0], 0.0f);
  EXPECT_EQ(p.ctx.pltcom.AMPHI[0], 0.0f);
  EXPECT_EQ(p.ctx.pltcom.AMPLO[0], 0.0f);
}

TEST(Preplt, MoreThanFourFilesKeepOneOpen) {
  kt::TempDir dir;
  std::vector<kt::BbfContent> files;
  // Each file gets its own scale, with peaks of 49, 98, 147, 196 and 245, so a peak stored under
  // the wrong trace would show.
  for (int i = 0; i < 5; ++i) files.push_back(trace(ramp(300, static_cast<float>(i + 1))));
  const Prep p = prepare(dir, files);
  ASSERT_FALSE(p.out.ended) << p.console();
  int open = 0;
  // Slots are numbered from 1, and one whose end is 0 counts as free.
  for (int k = 1; k <= kBbfSlots; ++k)
    if (bbf_slot(k).end > 0) ++open;
  EXPECT_EQ(open, 1);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // With five files the key is minus the trace number for all of them, even for the one still
    // open; the name handle checked next identifies the file.
    EXPECT_EQ(p.ctx.trccom.TRKEY[static_cast<std::size_t>(i)], -(i + 1));
    EXPECT_EQ(p.ctx.trccom.NAMHDL[static_cast<std::size_t>(i)], p.ctx.opt.IDFNAM[static_cast<std::size_t>(i)]);
    EXPECT_EQ(p.ctx.pltcom.PKVAL[static_cast<std::size_t>(i)], 49.0f * static_cast<float>(i + 1));
  }
}

TEST(Preplt, TitleListAndStageLine) {
  kt::TempDir dir;
  kt::BbfContent a = trace(ramp(300)), v = trace(ramp(300, 0.5f)), d = trace(ramp(300, 0.25f));
  a.ints[43] = code("AC");
  v.ints[43] = code("VL");
  d.ints[43] = code("DP");
  // The loop goes over pointers because a list of the contents themselves would change copies.
  for (kt::BbfContent* f : {&a, &v, &d}) f->reals[103] = 3.0f;
  const Prep p = prepare(dir, {a, v, d}, [](PlotContext& ctx) { ctx.ttlcom.LBLMOD = 1; });
  ASSERT_FALSE(p.out.ended) << p.console();
  const TtlCom& t = p.ctx.ttlcom;
  EXPECT_EQ(t.PKMODE, 2);
  // The walk below follows NTOPLN links, so a wrong count has to stop the test here.
  ASSERT_EQ(t.NTOPLN, 5);
  // Title lines form a linked list: TOPSLT is the first slot and TTLLNK gives the next. Slots
  // count from 1, hence the k - 1 in the indices, and the walk is bounded by the count instead of
  // an end mark.
  std::vector<std::string> top;
  for (int k = t.TOPSLT, n = 0; n < t.NTOPLN; ++n, k = t.TTLLNK[static_cast<std::size_t>(k - 1)])
    top.push_back(trimmed(SSGETF(t.TTLHDL[static_cast<std::size_t>(k - 1)], 132)));
  EXPECT_EQ(top, (std::vector<std::string>{
                     "Corrected acceleration, velocity, and displacement at 100. SPS", "A.R01", "B.R01", "C.R01",
                     "Peak values: accel= 49.00 cm/sec/sec, velocity= 24.50 cm/sec, displ= 12.25 cm"}));
  EXPECT_EQ(prep_rate(), 100.0f);
}

TEST(Preplt, DigitallyRecordedWithADbsFile) {
  kt::TempDir dir;
  kt::BbfContent f = trace(ramp(10));
  f.kind = 'I';
  f.values.clear();
  f.counts = {100, -200, 300};
  f.ints[4] = -1;
  f.reals[52] = 128.0f;  // gain
  f.reals[46] = 204.8f;  // counts per volt
  dir.write("R01.DBS", "F   2048\nA100\n100 00 00\n   0.5   0.6   0.7  64.0 128.0 256.0\n300 00 00\n");
  // The name carries no event time: the coil constant is the default, and
  // the gain from the header counts in decibels.
  const Prep p = prepare(dir, {f});
  ASSERT_FALSE(p.out.ended) << p.console();
  // The gain of 128 dB is a factor of 10**(128 / 20) = 10**6.4. Times the coil constant 0.0068 and
  // 204.8 counts per volt this is about 3.5 million counts per unit, so the factor is about
  // 2.86E-07.
  EXPECT_FLOAT_EQ(p.ctx.trccom.CNVFAC[0], 1.0f / (0.0068f * std::pow(10.0f, 6.4f) * 204.8f));
  EXPECT_EQ(p.ctx.pltcom.KIND[0], 4);
  EXPECT_EQ(prep_trace(1).stage, -1.0f);
  // 46 is the length of the expected text with both its newlines; the two have to change together.
  EXPECT_EQ(p.console().substr(0, 46), "\n    Digitally recorded data file name =A.R01\n") << p.console();
  // Scaled counts: the peak is the largest product.
  EXPECT_FLOAT_EQ(p.ctx.pltcom.PKVAL[0], 300.0f * p.ctx.trccom.CNVFAC[0]);
}

TEST(Preplt, FactorZeroPlotsCounts) {
  kt::TempDir dir;
  kt::BbfContent f = trace(ramp(10));
  f.kind = 'I';
  f.values.clear();
  f.counts = {100, -200};
  f.ints[4] = -1;
  f.reals[51] = 1.0f;
  f.reals[52] = 1.0E30f;  // 10**(gain/20) is infinite: the factor comes out 0
  f.reals[46] = 1.0f;
  const Prep p = prepare(dir, {f});
  ASSERT_FALSE(p.out.ended) << p.console();
  // A factor of 0 would flatten the trace, so it is replaced by 1 and the kind becomes 6, that of
  // plain counts. The console still shows the computed 0.
  EXPECT_EQ(p.ctx.trccom.CNVFAC[0], 1.0f);
  EXPECT_EQ(p.ctx.pltcom.KIND[0], 6);
  EXPECT_NE(p.console().find("= 0.00000E+00"), std::string::npos) << p.console();
}

// Compares no results, only that the run gets to its end. A NaN fails every ordered comparison,
// sums near 3.0E38 overflow a float, and C++ leaves the conversion of such values to int
// undefined, so preparation has to sort them out before it computes block numbers or ticks.
TEST(Preplt, HostileHeaderRunsClean) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  kt::TempDir dir;
  kt::BbfContent a = trace(ramp(300)), b = trace(ramp(300));
  a.reals = {{5, nan}, {103, nan}, {92, nan}, {94, nan}, {95, nan}, {6, nan}, {60, nan}};
  b.reals = {{5, 1.0E-30f}, {90, 1.0E38f}, {92, 3.0E38f}, {98, 1.0E38f}, {103, 1.0f}};
  b.ints[4] = 1;
  b.ints[60] = 32767;
  b.ints[61] = 32767;
  b.ints[62] = -32767;
  b.ints[63] = 32767;
  b.ints[12] = 32767;
  b.ints[13] = -32767;
  // The pad words, here as large as (32767 - 1) * 128 + 32767 = 4226815 samples, matter for pad
  // removal, so both settings are run.
  for (bool rmpad : {false, true}) {
    const Prep p = prepare(dir, {a, b}, [&](PlotContext& ctx) {
      ctx.opt.LRMPAD = rmpad;
      ctx.opt.TPAGE = -1.0f;
      ctx.ttlcom.LBLMOD = 1;
    });
    EXPECT_FALSE(p.out.ended) << p.console();
  }
}

// With no data the place of the first data block lies beyond the end of the file. The header must
// still be read, and the peak is 0 as for a window without samples.
TEST(Preplt, RealHeaderAsTheLastBlock) {
  kt::TempDir dir;
  kt::BbfContent f = trace({});
  f.nint = 2;  // two integer header blocks, one real header block, no data
  const Prep p = prepare(dir, {f});
  ASSERT_FALSE(p.out.ended) << p.console();
  EXPECT_EQ(p.ctx.trccom.SMPRAT[0], 100.0f);
  EXPECT_EQ(p.ctx.pltcom.PKVAL[0], 0.0f);
}

// The same numbers in VAX form: the rate shows that the real header is converted, and the peak of
// 2 * 49 = 98 that the samples are.
TEST(Preplt, VaxFile) {
  kt::TempDir dir;
  kt::BbfContent f = trace(ramp(300, 2.0f));
  f.vax = true;
  const Prep p = prepare(dir, {f});
  ASSERT_FALSE(p.out.ended) << p.console();
  EXPECT_EQ(p.ctx.trccom.SMPRAT[0], 100.0f);
  EXPECT_EQ(p.ctx.pltcom.PKVAL[0], 98.0f);
}

}  // namespace

namespace {

// The plotter's road from the command line through preparation.
TEST(PrepltRoad, CommandLineToRecords) {
  kt::TempDir dir;
  kt::fresh();
  kt::run([&] {
    int nlun, in, imsg, maxss, maxch;
    LIBINI(nlun, in, imsg, maxss, maxch);
    kt::BbfContent a = trace(ramp(300, 1.0f)), b = trace(ramp(300, -2.0f), 1);
    a.ints[43] = code("AC");
    a.reals[94] = 0.3f;  // header peak, not used: the window is partial
    a.reals[95] = 7.0f;
    b.ints[43] = code("VL");
    kt::write_bbf(dir.file("A.R01"), a);
    kt::write_bbf(dir.file("B.R01"), b);
  });
  dir.write("TITLE.TTL", "First title\n\nThird\n");
  PlotContext ctx;
  // A reference, not a copy, so the checks at the end see what preparation changed in the options.
  const RunOptions& opt = ctx.opt;
  int title_unit = 0;
  kt::Outcome o = kt::read_command_line(ctx, "title.ttl a.r01 (P) b.r01 (P,5.0) 0.0, 1.2 NOXLBL", [&] {
    // The unit has to be noted between reading the command line and PREPLT, which sets LUNTTL back
    // to 0.
    title_unit = opt.LUNTTL;
    PREPLT(ctx);
  });
  ASSERT_FALSE(o.ended) << o.console;
  const PltCom& p = ctx.pltcom;
  EXPECT_EQ(p.KIND[0], 1);
  EXPECT_EQ(p.KIND[1], 2);
  // A: the ramp's largest value up to 1.2 s is 49 (at 0.49 s).
  EXPECT_EQ(p.PKVAL[0], 49.0f);
  // The ramp reaches 49 again at 0.99 s; the first of equal peaks is the one kept.
  EXPECT_NEAR(p.PKTIME[0], 0.49f, 1e-5f);
  // B starts 1 s later: up to 0.2 s on its own axis, -2 x 20 at 1.2 s.
  EXPECT_EQ(p.PKVAL[1], -40.0f);
  EXPECT_NEAR(p.PKTIME[1], 1.2f, 1e-5f);
  EXPECT_EQ(p.AMPHI[0], 49.0f);
  EXPECT_EQ(p.AMPLO[0], -49.0f);
  // (P, 5.0): the low limit from the peak's magnitude, the box stays the
  // right way up.
  EXPECT_EQ(p.AMPLO[1], -40.0f);
  EXPECT_EQ(p.AMPHI[1], 5.0f);
  const TrcCom& t = ctx.trccom;
  // A is not marked as digitally recorded, so no factor is worked out and 0 stays, unlike the 1
  // given to plain counts.
  EXPECT_EQ(t.CNVFAC[0], 0.0f);
  EXPECT_EQ(t.TOFSET[0], 0.0f);
  EXPECT_EQ(t.TOFSET[1], 1.0f);
  EXPECT_EQ(p.TBEGIN, 0.0f);
  EXPECT_EQ(p.TEND, 1.2f);
  // No time per page was given, and the window of 1.2 s is shorter than the usual 20, so the page
  // shrinks to it.
  EXPECT_EQ(opt.TPAGE, 1.2f);
  EXPECT_EQ(p.TICKDT, 1.0f);
  EXPECT_EQ(p.NTKLBL, 1);
  EXPECT_FLOAT_EQ(p.TICKPG, -1.2f);
  EXPECT_EQ(trimmed(ctx.filcom.TSLBL[0]), " 5jan90 10:15:02.500");
  EXPECT_EQ(trimmed(ctx.filcom.TSLBL[1]), " 5jan90 10:15:03.500");
  const TtlCom& tt = ctx.ttlcom;
  EXPECT_EQ(tt.NBOTLN, 0);
  // The three lines take slots 13 to 15, that is indices 12 to 14 below. The empty second line
  // keeps a slot of its own and reads back as blanks.
  EXPECT_EQ(tt.TOPSLT, 13);
  ASSERT_EQ(tt.NTOPLN, 3);
  EXPECT_EQ(trimmed(SSGETF(tt.TTLHDL[12], 132)), "First title");
  EXPECT_EQ(SSGETF(tt.TTLHDL[13], 2), "  ");
  EXPECT_EQ(trimmed(SSGETF(tt.TTLHDL[14], 132)), "Third");
  // The title file is closed and its unit given back.
  EXPECT_GT(title_unit, 0);
  EXPECT_EQ(opt.LUNTTL, 0);
  EXPECT_FALSE(plat::is_open(title_unit));
  int unit = 0;
  // Getting the same number again shows that the unit was returned to the pool and not merely
  // closed.
  GETLUN(unit);
  EXPECT_EQ(unit, title_unit);
}

}  // namespace

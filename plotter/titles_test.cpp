/*
 * Runs TITLES on small plot contexts and reads the stored texts back from the title-string list.
 * Each test builds a context with start, sets the switches, kinds or title file it needs, calls
 * TITLES, and then compares slot numbers and line counts in the title block with the strings found
 * by following the links. The switches must be set between start and TITLES, because start makes a
 * new context.
 */
#include "plotter/titles.hpp"

#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "lib/sssubs.hpp"
#include "lib/strings.hpp"
#include "platform/platform.hpp"
#include "plotter/plotctx.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

using Lines = std::vector<std::string>;

// COUNT strings of the title-string list from slot FIRST on, following the
// links.
Lines chain(const TtlCom& t, int first, int count) {
  // Slots count from 1 while the arrays count from 0, hence the k - 1. Each string is fetched at
  // 132 characters, the width of a work line, and loses its trailing blanks, so a line stored as
  // one blank comes back empty.
  Lines out;
  for (int k = first, n = 0; n < count; ++n) {
    const std::string s = SSGETF(t.TTLHDL[static_cast<std::size_t>(k - 1)], 132);
    out.push_back(s.substr(0, static_cast<std::size_t>(NBLAST(s))));
    k = t.TTLLNK[static_cast<std::size_t>(k - 1)];
  }
  return out;
}

// N traces named A.R01, B.R01, ... of kind KIND.
PlotContext start(int n, int kind = 1) {
  kt::fresh();
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  PlotContext ctx;
  PLTDEF(ctx);
  ctx.opt.NDFILE = n;
  for (int i = 0; i < n; ++i) {
    // Names and kinds are filled in after PLTDEF, so these are the values TITLES sees. IDFNAM
    // holds the handle of the stored name, not its characters.
    ctx.opt.IDFNAM[static_cast<std::size_t>(i)] = IS2IN(std::string(1, static_cast<char>('A' + i)) + ".R01");
    ctx.pltcom.KIND[static_cast<std::size_t>(i)] = kind;
  }
  return ctx;
}

TraceReals stages(std::initializer_list<float> s) {
  // Traces past the end of the list get stage 0.0; TITLES looks at the first N stages alone.
  TraceReals r{};
  std::size_t i = 0;
  for (float v : s) r[i++] = v;
  return r;
}

TEST(Titles, LabelsThenTheDataFileNames) {
  PlotContext ctx = start(2);
  TITLES(ctx, 2, stages({2, 2}), 100.0f);
  const TtlCom& t = ctx.ttlcom;
  EXPECT_EQ(t.BOTSLT, 1);
  EXPECT_EQ(t.NBOTLN, 1);
  EXPECT_EQ(chain(ctx.ttlcom, 1, 1), Lines{"Seconds"});
  // The slots follow the order in which the labels are stored, not the kind numbers. The time
  // label takes slot 1, the three lines of kind 5 take 2 to 4, so kind 1 starts at 5, and so on up
  // to kind 4 at 13. Kind 7 has no label and keeps slot 0.
  struct Unit {
    int kind, slot;
    Lines lines;
  } units[] = {
      {5, 2, {"Scaled Instrument", "Response", "cm/sec/sec"}},
      {1, 5, {"Acceleration", "cm/sec/sec"}},
      {2, 7, {"Velocity", "cm/sec"}},
      {3, 9, {"Displacement", "cm"}},
      {6, 11, {"DRD counts"}},
      {8, 12, {"Cm. Head"}},
      {4, 13, {"units = ???"}},
      {7, 0, {}},
  };
  for (const Unit& u : units) {
    SCOPED_TRACE(u.kind);
    EXPECT_EQ(t.UNTSLT[static_cast<std::size_t>(u.kind - 1)], u.slot);
    EXPECT_EQ(t.NUNTLN[static_cast<std::size_t>(u.kind - 1)], static_cast<int>(u.lines.size()));
    if (u.slot > 0) {
      EXPECT_EQ(chain(ctx.ttlcom, u.slot, static_cast<int>(u.lines.size())), u.lines);
    }
  }
  // One time label and twelve unit lines fill slots 1 to 13, so the titles start at 14. The two
  // file names take 14 and 15 and leave 16 as the next slot.
  EXPECT_EQ(t.TOPSLT, 14);
  EXPECT_EQ(t.NTOPLN, 2);
  EXPECT_EQ(chain(ctx.ttlcom, t.TOPSLT, 2), (Lines{"A.R01", "B.R01"}));
  EXPECT_EQ(t.NXTSLT, 16);
}

// Minutes needs every trace to be of kind 8. The two switches act differently: LNOXLB drops the
// time label and moves the later slots down by one, while LNOTLB ends TITLES after the labels are
// stored.
TEST(Titles, TimeLabelAndNoTitleSwitches) {
  PlotContext ctx = start(2, 8);
  TITLES(ctx, 2, stages({2, 2}), 100.0f);
  EXPECT_EQ(chain(ctx.ttlcom, 1, 1), Lines{"Minutes"});
  // One trace of another kind: seconds.
  ctx = start(2, 8);
  ctx.pltcom.KIND[1] = 1;
  TITLES(ctx, 2, stages({2, 2}), 100.0f);
  EXPECT_EQ(chain(ctx.ttlcom, 1, 1), Lines{"Seconds"});

  ctx = start(1);
  ctx.ttlcom.LNOXLB = true;
  TITLES(ctx, 1, stages({2}), 100.0f);
  EXPECT_EQ(ctx.ttlcom.NBOTLN, 0);
  // Kind 5, the first unit label stored, now takes slot 1, and the titles start at 13 instead of
  // 14.
  EXPECT_EQ(ctx.ttlcom.UNTSLT[4], 1);
  EXPECT_EQ(ctx.ttlcom.TOPSLT, 13);
  EXPECT_EQ(chain(ctx.ttlcom, 13, 1), Lines{"A.R01"});

  ctx = start(1);
  ctx.ttlcom.LNOTLB = true;
  // With LBLMOD 1 and stage 1 there would be a stage line, a name and a peak line; LNOTLB has to
  // suppress all three.
  ctx.ttlcom.LBLMOD = 1;
  TITLES(ctx, 1, stages({1}), 100.0f);
  EXPECT_EQ(ctx.ttlcom.NTOPLN, 0);
  // The unit labels are stored even so: 13 slots are used and 14 is the next.
  EXPECT_EQ(ctx.ttlcom.NXTSLT, 14);
}

TEST(Titles, StageAndPeakLinesOfTheQdrStyle) {
  struct Case {
    const char* name;
    std::vector<int> kinds;
    std::vector<float> stage, pkval, pktime;
    float rate;
    Lines top;
  };
  // The stage is taken without its sign and modulo 20, so 21 and -1 both count as 1. A whole rate
  // is written with 3 digits (200.) and another with 6 (200.500). A peak prints as * when its
  // value and its time are both zero; a zero peak at time 3 prints as 0.00. A stage of 3 needs
  // kinds 1, 2, 3 in that order; otherwise the stage line goes and the peaks are written as a
  // plain list.
  const Case cases[] = {
      {"corrected set",
       {1, 2, 3},
       {3, 3, 3},
       {123.456f, -4.5f, 0.25f},
       {1, 1, 1},
       200.0f,
       {"Corrected acceleration, velocity, and displacement at 200. SPS", "A.R01", "B.R01", "C.R01",
        "Peak values: accel= 123.46 cm/sec/sec, velocity= -4.50 cm/sec, displ= 0.25 cm"}},
      {"rate with a fraction",
       {1},
       {2.0f},
       {10.0f},
       {1.0f},
       200.5f,
       {"Instrument corrected, anti-aliased acceleration at 200.500 SPS", "A.R01", "Peak values (cm/sec/sec): 10.00"}},
      {"stages differ: no stage line, a peak unknown",
       {1, 1},
       {2.0f, 1.0f},
       {1.5f, 0.0f},
       {2.0f, 0.0f},
       100.0f,
       {"A.R01", "B.R01", "Peak values (cm/sec/sec): 1.50, *"}},
      {"stage 21 counts as 1",
       {1},
       {21.0f},
       {0.0f},
       {3.0f},
       50.0f,
       {"Uncorrected accelerogram", "A.R01", "Peak values (cm/sec/sec): 0.00"}},
      {"digitally recorded",
       {6},
       {-1.0f},
       {2.0f},
       {1.0f},
       50.0f,
       {"Uncorrected accelerogram", "A.R01", "Peak values (cm/sec/sec): 2.00"}},
      {"stage 3 without the set of kinds",
       {1, 1},
       {3.0f, 3.0f},
       {1.0f, 2.0f},
       {1.0f, 1.0f},
       50.0f,
       {"A.R01", "B.R01", "Peak values (cm/sec/sec): 1.00, 2.00"}},
      {"no rate shown when they differ",
       {1},
       {2.0f},
       {1.0f},
       {1.0f},
       -1.0f,
       {"Instrument corrected, anti-aliased acceleration", "A.R01", "Peak values (cm/sec/sec): 1.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.kinds.size());
    PlotContext ctx = start(n);
    // LBLMOD 1 asks for the stage line above the names and the peak line below them.
    ctx.ttlcom.LBLMOD = 1;
    TraceReals st{};
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      ctx.pltcom.KIND[k] = c.kinds[k];
      ctx.pltcom.PKVAL[k] = c.pkval[k];
      ctx.pltcom.PKTIME[k] = c.pktime[k];
      st[k] = c.stage[k];
    }
    TITLES(ctx, n, st, c.rate);
    // The count is the length of the walk along the links below, so it is checked first.
    EXPECT_EQ(ctx.ttlcom.NTOPLN, static_cast<int>(c.top.size()));
    EXPECT_EQ(chain(ctx.ttlcom, ctx.ttlcom.TOPSLT, ctx.ttlcom.NTOPLN), c.top);
  }
}

// A title file of N lines "line k" on a unit of the pool.
int title_file(const kt::TempDir& dir, int n, const std::string& extra = "") {
  // EXTRA goes in front of the numbered lines. The unit returned is stored in LUNTTL, where a
  // value other than 0 makes TITLES read the file instead of listing the data-file names.
  std::string text = extra;
  for (int k = 1; k <= n; ++k) text += "line " + std::to_string(k) + "   \n";
  dir.write("T.TTL", text);
  int iu = 0;
  GETLUN(iu);
  EXPECT_EQ(plat::open(iu, dir.file("T.TTL"), plat::OpenRequest{}), 0);
  return iu;
}

TEST(Titles, TopOfPlotFile) {
  const std::string sorry = "*** Sorry! too many lines in the top-of-plot file file. ***";
  struct Case {
    int lines;
    bool qdr;
    int ntop;       // title lines
    int from_file;  // of them from the file
    bool message;
  } cases[] = {{25, false, 25, 25, false},
               {26, false, 26, 25, true},
               {40, false, 26, 25, true},
               {24, true, 26, 24, false},
               {25, true, 27, 24, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + (c.qdr ? " qdr" : ""));
    kt::TempDir dir;
    PlotContext ctx = start(1);
    if (c.qdr) ctx.ttlcom.LBLMOD = 1;
    ctx.opt.LUNTTL = title_file(dir, c.lines);
    TITLES(ctx, 1, stages({1}), 100.0f);
    const TtlCom& t = ctx.ttlcom;
    EXPECT_EQ(t.NTOPLN, c.ntop);
    const Lines top = chain(ctx.ttlcom, t.TOPSLT, t.NTOPLN);
    // Index of the first file line, which the stage line moves from 0 to 1.
    const int at = c.qdr ? 1 : 0;
    EXPECT_EQ(top[static_cast<std::size_t>(at)], "line 1");
    EXPECT_EQ(top[static_cast<std::size_t>(at + c.from_file - 1)], "line " + std::to_string(c.from_file));
    if (c.message) {
      EXPECT_EQ(top[static_cast<std::size_t>(at + c.from_file)], sorry);
    }
    if (c.qdr) {
      EXPECT_EQ(top.back(), "Peak values (cm/sec/sec): *");
    }
  }
  // An empty line is kept as one blank.
  kt::TempDir dir;
  PlotContext ctx = start(1);
  ctx.opt.LUNTTL = title_file(dir, 1, "\n");
  TITLES(ctx, 1, stages({1}), 100.0f);
  EXPECT_EQ(ctx.ttlcom.NTOPLN, 2);
  // Slot 14, the first title line, is read directly because chain would trim the blank away.
  EXPECT_EQ(SSGETF(ctx.ttlcom.TTLHDL[13], 5), "     ");
  EXPECT_EQ(chain(ctx.ttlcom, 14, 2), (Lines{"", "line 1"}));
}

TEST(Titles, AReadErrorEndsTheTitleFile) {
  PlotContext ctx = start(1);
  int iu = 0;
  GETLUN(iu);
  plat::OpenRequest req;
  // The file is opened for reading only, as the test needs the open to succeed and the first read
  // to fail.
  req.readonly = true;
  // A file that opens but cannot be read.
  if (plat::open(iu, "/proc/self/mem", req) != 0) GTEST_SKIP() << "no unreadable file to open";
  ctx.opt.LUNTTL = iu;
  // The failed read must neither end the run nor print anything. It also brings no data-file names
  // in place of the title lines, so the count stays 0.
  kt::Outcome o = kt::run([&] { TITLES(ctx, 1, stages({1}), 100.0f); });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(o.console, "");
  EXPECT_EQ(ctx.ttlcom.NTOPLN, 0);
  plat::close(iu);
}

}  // namespace

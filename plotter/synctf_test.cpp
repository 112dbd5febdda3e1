/*
 * Checks the start-time synchronisation from its smallest step up to the whole call. YRDAYS and
 * TFSRNG are called directly with tables of cases, while SYNCTF runs through the helper sync,
 * which builds a context and the start times from short trace descriptions and hands back the
 * reference trace, the offsets and the console text. Calls expected to end the run go through
 * kt::run, whose outcome tells whether they did.
 */
#include "plotter/synctf.hpp"

#include <string>
#include <vector>

#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// The undefined marker handed to SYNCTF as IUND; a field with this value counts as 0 in the sums
// but is printed as it stands.
constexpr int kUnd = -32768;

TEST(Yrdays, NeighboursAcrossABoundary) {
  // B1 goes with S1 and B2 with S2, so swapping both pairs must swap R between 1 and 2.
  struct Case {
    int b1, b2, s1, s2, low, high, r;
  } cases[] = {
      {91, 92, 365, 1, 1, 365, 1},                              // year end
      {92, 91, 1, 365, 1, 365, 2},                              // the same, the other way round
      {91, 92, 364, 1, 1, 365, -1},                             // not the last day
      {91, 92, 365, 2, 1, 365, -1},                             // not the first day
      {92, 93, 365, 1, 1, 365, -1},                             // 92 has 366 days
      {92, 93, 366, 1, 1, 365, 1},  {0, 1, 366, 1, 1, 365, 1},  // year 0 counts as leap on its day 366
      {91, 93, 365, 1, 1, 365, -1},                             // two years apart
      {10, 11, 23, 0, 0, 23, 1},                                // midnight
      {11, 10, 0, 23, 0, 23, 2},    {10, 11, 23, 1, 0, 23, -1}, {10, 11, 59, 0, 0, 59, 1},  // a full hour
      {91, 92, 0, 1, 1, 365, -1},  // day 0 passes the range check
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.b1) + " " + std::to_string(c.b2) + " " + std::to_string(c.s1) + " " +
                 std::to_string(c.s2));
    const int b[] = {c.b1, c.b2}, s[] = {c.s1, c.s2};
    // 99 is no result of YRDAYS, so a path that forgets to set R fails the comparison.
    int r = 99;
    YRDAYS(b, s, c.low, c.high, r);
    EXPECT_EQ(r, c.r);
  }
  // One value above and one below the hours 0 to 23. 0 would not do as a bad value, because the
  // range check lets it through for any LOW.
  for (const int bad : {24, -1}) {
    SCOPED_TRACE(bad);
    const int b[] = {10, 11}, s[] = {bad, 0};
    int r = 0;
    EXPECT_TRUE(kt::run([&] { YRDAYS(b, s, 0, 23, r); }).ended);
  }
}

TEST(Tfsrng, SpreadOfTheLargerUnit) {
  // STATUS_IN is what the caller held before the call. The row with 2 in and 2 out shows that
  // equal values leave it untouched; with 0 alone, a reset to 0 would go unnoticed.
  struct Case {
    std::vector<int> big, small;
    int low, high, status_in, status;
  } cases[] = {
      {{5, 5, 5}, {1, 2, 3}, 0, 59, 0, 0},                                           // one value: unchanged
      {{5, 5, 5}, {1, 2, 3}, 0, 59, 2, 2},   {{5, 6, 7}, {59, 0, 0}, 0, 59, 0, -1},  // more than one apart
      {{5, 6, 5}, {59, 0, 59}, 0, 59, 0, 1},                                         // the earlier trace of the pair
      {{6, 5}, {0, 59}, 0, 59, 0, 2},        {{5, 6}, {58, 0}, 0, 59, 0, -1},
  };
  for (const auto& c : cases) {
    int status = c.status_in;
    TFSRNG(static_cast<int>(c.big.size()), c.big.data(), c.small.data(), c.low, c.high, status);
    EXPECT_EQ(status, c.status);
  }
}

// T follows the field order of StartTimes, from year to microsecond. The corrections default to 0,
// so a case names them only up to the last one it needs.
struct Trace {
  const char* name;
  std::array<int, 7> t;
  float lag = 0.0f, clock = 0.0f, tstart = 0.0f;
};

// A copy of what one run left behind, so a test can look at the offsets and the console after sync
// has returned.
struct SyncRun {
  std::string console;
  int ref = 0;
  bool ended = false;
  PlotContext ctx;
};

// N: the count handed over (the traces given by default).
SyncRun sync(const std::vector<Trace>& traces, float w = 40.0f, bool lclkcr = true, int n = -1) {
  kt::fresh();
  SyncRun r;
  StartTimes st;
  // Filled by the number of traces given and not by N, so a test can hand over a count of 21
  // without writing past the arrays.
  for (std::size_t i = 0; i < traces.size(); ++i) {
    std::string name = traces[i].name;
    name.resize(kLabelLength, ' ');
    r.ctx.filcom.TSLBL[i] = name;
    st.fields[i] = traces[i].t;
    st.lag[i] = traces[i].lag;
    st.clock[i] = traces[i].clock;
    st.tstart[i] = traces[i].tstart;
  }
  r.ctx.opt.MSGLUN = 6;
  r.ctx.opt.LCLKCR = lclkcr;
  // Any negative N means the number of traces given.
  if (n < 0) n = static_cast<int>(traces.size());
  kt::Outcome o = kt::run([&] { SYNCTF(r.ctx, n, w, st, kUnd, r.ref); });
  r.console = o.console;
  r.ended = o.ended;
  return r;
}

const std::vector<std::string> kHead = {
    "", "     Uncorrected time of first sample:",
    "        data file              year   day    hour minute second millis  micros"};

TEST(Synctf, TwoTracesHalfASecondApart) {
  // Both starts lie in minute 10:15, which becomes the zero point, so 2 s and 500 ms give 2.5 and
  // 3 s gives 3.0. The missing microsecond of B adds nothing.
  const SyncRun r = sync({{"A.R01", {90, 5, 10, 15, 2, 500, 0}}, {"B.R01", {90, 5, 10, 15, 3, 0, kUnd}}});
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(r.ref, 1);
  EXPECT_EQ(r.ctx.trccom.TOFSET[0], 0.0f);
  // Exact comparison works because 0.5 has an exact float value; the offsets in the other cases
  // are chosen the same way.
  EXPECT_EQ(r.ctx.trccom.TOFSET[1], 0.5f);
  std::vector<std::string> want = kHead;
  for (const char* s : {"        A.R01                    90      5     10     15      2    500      0",
                        "        B.R01                    90      5     10     15      3      0 -32768", "",
                        "     Correcting times, in seconds: component      clock          kestr",
                        "                                  sample lag    correction       tstart",
                        "        A.R01                   0.00000E+00    0.00000E+00    0.00000E+00",
                        "        B.R01                   0.00000E+00    0.00000E+00    0.00000E+00", "",
                        "     Synchronization:            Uncorrected     Corrected       TFS Plot",
                        "                                  seconds         seconds        offset",
                        "        A.R01                     2.5000000      2.5000000      0.0000000",
                        "        B.R01                     3.0000000      3.0000000      0.5000000"})
    want.push_back(s);
  EXPECT_EQ(r.console, kt::records(want));
}

TEST(Synctf, Endings) {
  // Console text has a line break before each record and lacks the record's first character: the
  // five blanks written by no_sync show up as four. The two breaks come from the empty record and
  // the one after it.
  const std::string no_sync = "\n\n    No syncronization performed.";
  struct Case {
    const char* name;
    std::vector<Trace> traces;
    float w;
    bool lclkcr;
    int ref;
    std::vector<float> tofset;
    std::string tail;  // how the console ends
  };
  // The numbers behind the less plain rows: a lag of 0.5 lifts 2.5 to 3.0 and makes the starts
  // equal; a pad of 50 puts B at 53 against 2, past the window of 40; the clock turns 2.0 into
  // 2.25 and the offset of 1.0 into 0.75. At the year end the years pass as neighbours, but days
  // 365 and 1 then fail as the larger unit.
  const Case cases[] = {
      {"equal corrected times",
       {{"A", {90, 5, 10, 15, 2, 500, 0}, 0.5f}, {"B", {90, 5, 10, 15, 3, 0, 0}}},
       40.0f,
       true,
       0,
       {0.0f, 0.0f},
       "\n       Corrected times of first samples match.\n       No syncronization adjustments needed." + no_sync},
      {"too different after correction",
       {{"A", {90, 5, 10, 15, 2, 0, 0}}, {"B", {90, 5, 10, 15, 3, 0, 0}, 0.0f, 0.0f, 50.0f}},
       40.0f,
       true,
       -1,
       {0.0f, 0.0f},
       "\n*** Corrected times of first samples are too different to synchronize\n    the time series. *** " + no_sync},
      {"across a full hour",
       {{"A", {90, 5, 10, 59, 50, 0, 0}}, {"B", {90, 5, 11, 0, 10, 0, 0}}},
       40.0f,
       true,
       1,
       {0.0f, 20.0f},
       "50.0000000      0.0000000\n       B                        70.0000000     70.0000000     20.0000000"},
      {"across midnight",
       {{"A", {90, 5, 23, 59, 50, 0, 0}}, {"B", {90, 6, 0, 0, 10, 0, 0}}},
       40.0f,
       true,
       -1,
       {0.0f, 0.0f},
       "\n*** Uncorrected times of first samples are too different to synchronize\n    the time series. ***" + no_sync},
      {"across a year end",
       {{"A", {90, 365, 23, 59, 50, 0, 0}}, {"B", {91, 1, 0, 0, 10, 0, 0}}},
       40.0f,
       true,
       -1,
       {0.0f, 0.0f},
       "the time series. ***" + no_sync},
      {"the clock is ignored",
       {{"A", {90, 5, 10, 15, 2, 0, 0}, 0.0f, 0.25f}, {"B", {90, 5, 10, 15, 3, 0, 0}}},
       40.0f,
       false,
       1,
       {0.0f, 1.0f},
       "1.0000000"},
      {"the clock is applied",
       {{"A", {90, 5, 10, 15, 2, 0, 0}, 0.0f, 0.25f}, {"B", {90, 5, 10, 15, 3, 0, 0}}},
       40.0f,
       true,
       1,
       {0.0f, 0.75f},
       "0.7500000"},
      {"the later trace starts first",
       {{"A", {90, 5, 10, 15, 9, 0, 0}}, {"B", {90, 5, 10, 15, 3, 0, 0}}},
       40.0f,
       true,
       2,
       {6.0f, 0.0f},
       "0.0000000"},
      {"a window of the page length",
       {{"A", {90, 5, 10, 15, 9, 0, 0}}, {"B", {90, 5, 10, 15, 3, 0, 0}}},
       6.0f,
       true,
       -1,
       {0.0f, 0.0f},
       no_sync},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SyncRun r = sync(c.traces, c.w, c.lclkcr);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.ref, c.ref);
    for (std::size_t i = 0; i < c.tofset.size(); ++i) EXPECT_EQ(r.ctx.trccom.TOFSET[i], c.tofset[i]) << i;
    // Must stop the test here: with a console shorter than the tail, the subtraction in the next
    // line would wrap around and substr would throw.
    ASSERT_GE(r.console.size(), c.tail.size());
    EXPECT_EQ(r.console.substr(r.console.size() - c.tail.size()), c.tail) << r.console;
    const bool ignored =
        r.console.find("                                                 ^-ignored\n") != std::string::npos;
    // Holds because the one case with LCLKCR false also has a clock correction other than 0 and
    // gets as far as the correction table. A new case with LCLKCR false and no clock correction
    // would print no note and fail here.
    EXPECT_EQ(ignored, !c.lclkcr);
  }
}

TEST(Synctf, TwentyTracesAtMost) {
  // Twenty equal starts also reach the matching end, so REF is 0 and not a trace number.
  std::vector<Trace> traces(20, Trace{"X", {90, 5, 10, 15, 2, 0, 0}});
  SyncRun r = sync(traces);
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(r.ref, 0);
  // One above and one below the allowed counts; both must end the run before a table is written.
  EXPECT_TRUE(sync(traces, 40.0f, true, 21).ended);
  EXPECT_TRUE(sync({traces[0]}).ended);
}

}  // namespace

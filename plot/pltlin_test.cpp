/*
 * Checks polylines, arrows, patterned segments and curve pieces by running them against a
 * recording driver and comparing the pen moves with lists worked out by hand. A move reads "x y
 * pen" in device units, pen 3 lifted and 2 drawing; trace() mixes in the marker requests in call
 * order. PLTDSH and PLTDSL return the pattern phase through a reference, so the tests also check
 * the value from which the next segment goes on.
 */
#include "plot/pltlin.hpp"

#include <functional>
#include <string>
#include <vector>

#include "plot/layer.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltpen.hpp"
#include "plot/plttxt.hpp"
#include "tests/support/drivers/recording_driver.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

using Plots = std::vector<std::string>;

void begin() {
  kt::fresh();
  rec::install();
  PLTBEG(true, 0, 6, 0, 0, "");  // landscape, 3150 x 2400
  // Drops what PLTBEG sent to the driver, so that the first recorded call belongs to the test.
  rec::clear();
}

// Every driver call as one line: the pen moves and the marker requests.
std::vector<std::string> trace() {
  std::vector<std::string> out;
  for (const rec::Call& c : rec::calls()) {
    char buf[96];
    if (c.op == "PLOT") {
      std::snprintf(buf, sizeof buf, "%g %g %d", static_cast<double>(c.x), static_cast<double>(c.y), c.ipen);
    } else if (c.op == "CYMBL2") {
      std::snprintf(buf, sizeof buf, "sym %g %g h%g #%d", static_cast<double>(c.x), static_cast<double>(c.y),
                    static_cast<double>(c.height), c.isymbl);
    } else {
      continue;
    }
    out.emplace_back(buf);
  }
  return out;
}

// The calls FN makes on a fresh page.
std::vector<std::string> trace_of(const std::function<void()>& fn) {
  // Starts a new recording, so a test can call this twice and compare the returned lists, which
  // are copies.
  begin();
  fn();
  return trace();
}

// x = 5 maps to 5 * 0.8 * 3150 / 10 + 315 = 1575. In "on off on", y = 3 would land at 4800, above
// the page: the point is dropped and the next one reached with pen 3, which leaves a gap.
TEST(Pltlin, MapsThroughTheWindowAndSkipsPointsOffThePage) {
  struct Case {
    const char* name;
    std::vector<float> x, y;
    int isym;
    Plots expect;
  };
  // Window: x 0..10 onto 0.1..0.9 of 3150, y -1..1 onto 0..1 of 2400.
  const Case cases[] = {
      {"all on", {0, 5, 10}, {-1, 0, 1}, -1, {"315 0 3", "1575 1200 2", "2835 2400 2"}},
      {"on off on", {0, 5, 10}, {0, 3, 0}, -1, {"315 1200 3", "2835 1200 3"}},
      {"first off", {0, 5, 10}, {-2, 0, 0}, -1, {"1575 1200 3", "2835 1200 2"}},
      {"all off", {-20, 30}, {0, 0}, -1, {}},
      {"one point", {5}, {0}, -1, {"1575 1200 3"}},
      {"no points still the first", {5}, {0}, -1, {"1575 1200 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    begin();
    PLTWIN(0, 10, -1, 1, 0.1f, 0.9f, 0, 1);
    // The vectors hold one point here but N is passed as 0, and that point is still expected, so
    // the arrays need one element even for N = 0.
    const int n = std::string(c.name) == "no points still the first" ? 0 : static_cast<int>(c.x.size());
    PLTLIN(c.x.data(), 1, c.y.data(), 1, n, c.isym);
    EXPECT_EQ(rec::plots(), c.expect);
    if (c.expect.empty()) {
      EXPECT_TRUE(rec::calls().empty());
    }
  }
}

TEST(Pltlin, StridesAndMarkers) {
  begin();
  pltrec().CHHGT = 30.0f;
  PLTWIN(0, 10, 0, 10, 0, 1, 0, 1);
  // Pairs interleaved in one array: x at odd places, y at even ones.
  const float xy[] = {1, 2, 3, 4, 5, 6};
  // The points are (1, 2), (3, 4) and (5, 6), and ISYM 0 is the lowest value that asks for
  // markers. The middle one belongs at 3 * 3150 / 10 = 945 and 4 * 2400 / 10 = 960.
  PLTLIN(xy, 2, xy + 1, 2, 3, 0);
  std::vector<rec::Call> m;
  for (const rec::Call& c : rec::calls())
    if (c.op == "CYMBL2") m.push_back(c);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[1].x, 945.0f);
  EXPECT_EQ(m[1].y, 960.0f);
  EXPECT_EQ(m[1].height, 30.0f);
  EXPECT_EQ(m[1].isymbl, 0);
  // Without markers only the three pen moves.
  begin();
  PLTWIN(0, 10, 0, 10, 0, 1, 0, 1);
  PLTLIN(xy, 2, xy + 1, 2, 3, -1);
  EXPECT_EQ(rec::plots(), (Plots{"315 480 3", "945 960 2", "1575 1440 2"}));
}

// From the tail the pen draws to the tip and on to one barb end, then lifts to the other and draws
// back. LEN 50 puts the barb ends 0.3 * 50 = 15 to the side and 15 towards the tail; a negative
// LEN turns the arrow round.
TEST(Arrows, BarbsFromTheTipTowardsTheTail) {
  EXPECT_EQ(trace_of([] { ARROWV(100, 200, 50); }),
            (Plots{"100 250 3", "100 200 2", "85 215 2", "115 215 3", "100 200 2"}));
  EXPECT_EQ(trace_of([] { ARROWV(100, 200, -50); }),
            (Plots{"100 150 3", "100 200 2", "85 185 2", "115 185 3", "100 200 2"}));
  EXPECT_EQ(trace_of([] { ARROWH(100, 200, 50); }),
            (Plots{"150 200 3", "100 200 2", "115 185 2", "115 215 3", "100 200 2"}));
}

struct Dash {
  std::vector<int> codes;
  std::vector<float> pos;
};

// The period is 4 units, 2 of line and 2 of gap, so 10 units make 2.5 periods and leave phase 0.5.
// From phase 0.25 the end lies at 1 + 10 = 11 units, 2.75 periods, hence 0.75. A segment ending
// exactly on a period boundary returns 1, not 0.
TEST(Pltdsh, WorkedExamples) {
  const Dash line_gap{{2, 3}, {0, 0.5f}};
  struct Case {
    const char* name;
    float phase;
    float x2;
    Plots expect;
    float phase_out;
  };
  const Case cases[] = {
      {"from the period start", 0.0f, 10, {"0 0 3", "2 0 2", "4 0 3", "6 0 2", "8 0 3", "10 0 2"}, 0.5f},
      {"from a quarter in", 0.25f, 10, {"0 0 3", "1 0 2", "3 0 3", "5 0 2", "7 0 3", "9 0 2", "10 0 3"}, 0.75f},
      {"a phase of 1 acts as 0", 1.0f, 10, {"0 0 3", "2 0 2", "4 0 3", "6 0 2", "8 0 3", "10 0 2"}, 0.5f},
      {"a phase outside 0..1 acts as 0", -3.0f, 4, {"0 0 3", "2 0 2", "4 0 3"}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float phase = c.phase;
    EXPECT_EQ(
        trace_of([&] { PLTDSH(phase, 2, 0, 0, c.x2, 0, 4, 0.5f, line_gap.codes.data(), line_gap.pos.data(), 2); }),
        c.expect);
    EXPECT_FLOAT_EQ(phase, c.phase_out);
  }
}

// Marker elements fall at 0, 4 and 8. The one at 8 is the segment's end and is left to the next
// segment through phase 1, so a marker on a joint is not drawn twice.
TEST(Pltdsh, MarkersAtElementStartsButNotAtTheEnd) {
  const Dash marks{{1, 3}, {0, 0.5f}};
  float phase = 0.0f;
  const Plots got = trace_of([&] { PLTDSH(phase, 2, 0, 0, 8, 0, 4, 0.5f, marks.codes.data(), marks.pos.data(), 2); });
  EXPECT_FLOAT_EQ(phase, 1.0f);
  // Making the expected calls by hand through PLTPEN and PLTSYM avoids spelling out the strokes of
  // a marker.
  const Plots want = trace_of([] {
    PLTPEN(0, 0, 3);
    PLTSYM(0, 0, 0.5f, 1);
    PLTPEN(2, 0, 3);
    PLTPEN(4, 0, 3);
    PLTSYM(4, 0, 0.5f, 1);
    PLTPEN(6, 0, 3);
    PLTPEN(8, 0, 3);
  });
  EXPECT_EQ(got, want);
  // The next segment, given that phase, puts the marker at its own start.
  const Plots next = trace_of([&] { PLTDSH(phase, 2, 8, 0, 9, 0, 4, 0.5f, marks.codes.data(), marks.pos.data(), 2); });
  ASSERT_GE(next.size(), 2u);
  EXPECT_EQ(next[0], "8 0 3");
  EXPECT_EQ(next[1], "sym 8 0 h0.5 #1");
}

// The length 40 is one period, so the elements start at 100, 110 and 130. TICK 4 reaches 2 to
// either side of the start: the cross has a stroke along the segment and one across it, the single
// tick just the one along it.
TEST(Pltdsh, TicksAlongAndAcrossTheSegment) {
  const Dash ticks{{4, 2, 5}, {0, 0.25f, 0.75f}};
  float phase = 0.0f;
  EXPECT_EQ(trace_of([&] { PLTDSH(phase, 2, 100, 100, 100, 140, 40, 4, ticks.codes.data(), ticks.pos.data(), 3); }),
            (Plots{"100 100 3",                                       // start
                   "100 98 3", "100 102 2", "102 100 3", "98 100 2",  // the cross at 100
                   "100 110 3", "100 130 2",                          // the line element
                   "100 128 3", "100 132 2", "100 140 3"}));          // the tick at 130
  EXPECT_FLOAT_EQ(phase, 1.0f);
}

TEST(Pltdsh, PlainSegmentsAndReplacedSizes) {
  const Dash solid{{2}, {0}};
  float phase = 0.7f;
  EXPECT_EQ(trace_of([&] { PLTDSH(phase, 2, 0, 0, 3, 4, 2, 0, solid.codes.data(), solid.pos.data(), 1); }),
            (Plots{"0 0 3", "3 4 2"}));
  EXPECT_FLOAT_EQ(phase, 0.5f);  // MOD(5, 2) / 2, the incoming phase not used
  const Dash line_gap{{2, 3}, {0, 0.5f}};
  phase = 0.0f;
  // Pen 3 reduces the segment to one move to its end, yet the phase advances by 1 / 4.
  EXPECT_EQ(trace_of([&] { PLTDSH(phase, 3, 0, 0, 1, 0, 4, 0, line_gap.codes.data(), line_gap.pos.data(), 2); }),
            (Plots{"1 0 3"}));
  EXPECT_FLOAT_EQ(phase, 0.25f);
  // A period of 0 is taken as 0.2.
  phase = 0.0f;
  const Plots p =
      trace_of([&] { PLTDSH(phase, 2, 0, 0, 0.5f, 0, 0, 0, line_gap.codes.data(), line_gap.pos.data(), 2); });
  EXPECT_EQ(p, (Plots{"0 0 3", "0.1 0 2", "0.2 0 3", "0.3 0 2", "0.4 0 3", "0.5 0 2"}));
  EXPECT_NEAR(phase, 0.5f, 1e-5f);
  // No length: nothing drawn, phase kept.
  phase = 0.3f;
  EXPECT_TRUE(
      trace_of([&] { PLTDSH(phase, 2, 5, 5, 5, 5, 4, 0, line_gap.codes.data(), line_gap.pos.data(), 2); }).empty());
  EXPECT_EQ(phase, 0.3f);
}

TEST(Pltdsh, BadPatternsEndTheRun) {
  struct Case {
    const char* name;
    int ipen;
    std::vector<int> codes;
    std::vector<float> pos;
    float x2;
  };
  // The last case asks for 3000000 / 4 = 750000 periods of two elements, 1.5 million in all.
  const Case cases[] = {
      {"first position not 0", 2, {2, 3}, {0.1f, 0.5f}, 10},
      {"no elements", 2, {}, {0.0f}, 10},
      {"pen 1", 1, {2, 3}, {0, 0.5f}, 10},
      {"position above 1", 2, {2, 3}, {0, 1.5f}, 10},
      {"unknown code", 2, {2, 7}, {0, 0.5f}, 10},
      {"more than a million elements", 2, {2, 3}, {0, 0.5f}, 3000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    begin();
    float phase = 0.0f;
    kt::Outcome o = kt::run([&] {
      PLTDSH(phase, c.ipen, 0, 0, c.x2, 0, 4, 0, c.codes.data(), c.pos.data(), static_cast<int>(c.codes.size()));
    });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.console, kt::kWoeZero);
  }
}

// The caller moves the four-point window on by one between pieces 2 and 3. Piece 2 runs from x =
// 10 to 20: steps of 4 give 14 and 18, and a shorter last one ends on P3. The list has no move to
// P2, so the pen must already stand there.
TEST(Pltdsl, HermitePiecesWithCarriedSlopes) {
  // Points on y = x: every slope is 1, the cubic is the line itself.
  const float x[] = {0, 10, 20, 30, 40};
  const float y[] = {0, 10, 20, 30, 40};
  const Dash none{{2}, {0}};
  float phase = 0.0f;
  begin();
  PLTDSL(1, 5, 4, x, y, false, phase, 4, 0, none.codes.data(), none.pos.data(), 1);
  EXPECT_TRUE(rec::calls().empty());
  PLTDSL(2, 5, 4, x, y, false, phase, 4, 0, none.codes.data(), none.pos.data(), 1);
  EXPECT_EQ(rec::plots(), (Plots{"14 14 2", "18 18 2", "20 20 2"}));
  rec::clear();
  // A step not above 0 draws only to P3.
  PLTDSL(3, 5, 0, x + 1, y + 1, false, phase, 4, 0, none.codes.data(), none.pos.data(), 1);
  EXPECT_EQ(rec::plots(), (Plots{"30 30 2"}));

  // Slopes of opposite signs meet at a flat P3: the peak of 0, 10, 0 is
  // reached with slope 0, so the piece rises above the chord and ends flat.
  const float px[] = {0, 0, 10, 20};
  const float py[] = {0, 0, 10, 0};
  // P1 and P2 coincide and no piece 1 follows begin(), yet piece 2 must start with slope 1, that
  // of its own chord.
  begin();
  PLTDSL(2, 4, 5, px, py, false, phase, 4, 0, none.codes.data(), none.pos.data(), 1);
  // Slope 1 at P2, 0 at P3: y(5) = 0.5*0 + 0.5*10 + (1/8)*10*1 = 6.25.
  EXPECT_EQ(rec::plots(), (Plots{"5 6.25 2", "10 10 2"}));
  // I = 0 sets the slopes only.
  rec::clear();
  PLTDSL(0, 4, 5, px, py, false, phase, 4, 0, none.codes.data(), none.pos.data(), 1);
  EXPECT_TRUE(rec::calls().empty());
}

TEST(Pltdsl, DashedPieceCarriesThePhase) {
  const float x[] = {0, 0, 10, 20};
  const float y[] = {0, 0, 0, 0};
  const Dash line_gap{{2, 3}, {0, 0.5f}};
  float phase = 0.0f;
  begin();
  PLTPEN(0, 0, 3);
  // STEP 5 makes two segments, each with its own opening move. The first ends at phase 0.25, so
  // the second draws just the remaining unit of line, to 6; without the carried phase it would
  // draw to 7.
  PLTDSL(2, 4, 5, x, y, true, phase, 4, 0, line_gap.codes.data(), line_gap.pos.data(), 2);
  EXPECT_EQ(rec::plots(), (Plots{"0 0 3", "0 0 3", "2 0 2", "4 0 3", "5 0 2", "5 0 3", "6 0 2", "8 0 3", "10 0 2"}));
  EXPECT_FLOAT_EQ(phase, 0.5f);
}

TEST(SmallQueries, PltqryPltblkNodviq) {
  for (int idev : {0, 2, 8, 10, 101}) {
    SCOPED_TRACE(idev);
    kt::fresh();
    rec::install();
    rec::device().idev = idev;
    PLTBEG(true, 0, 6, 0, 0, "");
    EXPECT_TRUE(PLTQRY(5));
    EXPECT_TRUE(PLTQRY(1));
    // Code 6: false for the screen and for devices 2..8 with a blank file name.
    EXPECT_EQ(PLTQRY(6), !(idev == 101 || idev == 2 || idev == 8));
  }
  kt::fresh();
  rec::install();
  rec::device().idev = 5;
  PLTBEG(true, 0, 6, 0, 0, "");
  rec::clear();
  PLTBLK();
  const Plots p = rec::plots();
  // One opening move and one after each of the 200 texts.
  ASSERT_EQ(p.size(), 201u);
  EXPECT_EQ(p.front(), "0.02 0.98 3");
  int texts = 0;
  for (const rec::Call& c : rec::calls())
    if (c.op == "CYMBL2" && c.text == "                 .") ++texts;
  EXPECT_EQ(texts, 200);
  kt::fresh();
  rec::install();
  rec::device().idev = 101;
  PLTBEG(true, 0, 6, 0, 0, "");
  rec::clear();
  PLTBLK();
  EXPECT_EQ(rec::plots(), (Plots{"0.02 0.98 3"}));

  // The starting values differ from the expected answers, so an argument left unwritten would
  // show.
  int idev = 5, luntop = 5;
  float xmax = 0, ymax = 0;
  NODVIQ(idev, luntop, xmax, ymax);
  EXPECT_EQ(idev, 0);
  EXPECT_EQ(luntop, 0);
  EXPECT_EQ(xmax, 1.0f);
  EXPECT_EQ(ymax, 1.0f);
}

}  // namespace

/*
 * Checks pen moves, page clamping with its warning, unit conversion and the window against a
 * recording driver. A move goes through PLTPEN, which turns it onto the device axes and clamps it,
 * and the first of a run of clamped moves also draws a cross and a note. Pen moves are therefore
 * recorded along the device axes, while the cross and the note are requested along the plot axes.
 * OFFCNT in the shared plot record carries the length of the run from one call to the next.
 */
#include "plot/pltpen.hpp"

#include <string>
#include <vector>

#include "plot/layer.hpp"
#include "plot/pltbeg.hpp"
#include "tests/support/drivers/recording_driver.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

using Plots = std::vector<std::string>;

// The sign of nchar tells the two kinds of CYMBL2 call apart: positive for a text, negative for a
// marker, which markers() collects.
std::vector<rec::Call> texts() {
  std::vector<rec::Call> out;
  for (const rec::Call& c : rec::calls())
    if (c.op == "CYMBL2" && c.nchar > 0) out.push_back(c);
  return out;
}

std::vector<rec::Call> markers() {
  std::vector<rec::Call> out;
  for (const rec::Call& c : rec::calls())
    if (c.op == "CYMBL2" && c.nchar < 0) out.push_back(c);
  return out;
}

void begin(bool landscape) {
  kt::fresh();
  rec::install();
  PLTBEG(landscape, 0, 6, 0, 0, "");
  rec::clear();
}

TEST(Pltcnv, EightPairsOnBothAxes) {
  kt::fresh();
  rec::install();
  rec::device().xmax = 1000.0f;
  rec::device().ymax = 500.0f;
  PLTBEG(true, 0, 6, 0, 0, "");
  PLTWIN(10, 20, -1, 1, 0.25f, 0.75f, 0, 0.5f);
  struct Case {
    float value;
    const char *axis, *from, *to;
    float result;
  };
  // x = 15 lies halfway through 10..20, so it falls halfway between 0.25 and 0.75 of 1000, at 500.
  // A distance of 4 leaves out the origin: 4 * 0.5 * 1000 / 10 = 200.
  const Case cases[] = {
      {0.5f, "x", "PP", "PU", 500},  {7, "x", "PU", "PU", 7},       {15, "x", "DU", "PU", 500},
      {4, "x", "RD", "PU", 200},     {0.3f, "x", "PP", "PP", 0.3f}, {250, "x", "PU", "PP", 0.25f},
      {-5, "x", "PU", "PP", 0},      {0, "x", "PU", "PP", 0},       {15, "x", "DU", "PP", 0.5f},
      {0.5f, "x", "PP", "DU", 15},   {0.25f, "Y", "pp", "PU", 125}, {9, "y", "pu", "pu", 9},
      {0, "Y", "du", "pu", 125},     {1, "y", "rd", "PU", 125},     {0.7f, "y", "PP", "pp", 0.7f},
      {125, "y", "PU", "pp", 0.25f}, {1, "y", "DU", "PP", 0.5f},    {0.25f, "y", "pp", "du", 0},
      {0.5f, "X", "pp", "pu", 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.axis) + " " + c.from + " " + c.to);
    EXPECT_FLOAT_EQ(PLTCNV(c.value, c.axis, c.from, c.to), c.result);
  }
}

TEST(Pltcnv, UnknownPairsAxesAndMixedCaseEndTheRun) {
  const char* const bad[][3] = {{"x", "Du", "PU"}, {"x", "PU", "pU"}, {"x", "PU", "DU"}, {"x", "RD", "DU"},
                                {"x", "DU", "DU"}, {"x", "PU", "RD"}, {"x", "RD", "RD"}, {"x", "RD", "PP"},
                                {"z", "PU", "PP"}, {" ", "PU", "PP"}, {"x", "XX", "PP"}, {"x", "P", "PP"}};
  for (const auto& b : bad) {
    SCOPED_TRACE(std::string(b[0]) + b[1] + b[2]);
    kt::fresh();
    rec::install();
    PLTBEG(true, 0, 6, 0, 0, "");
    kt::Outcome o = kt::run([&] { PLTCNV(1.0f, b[0], b[1], b[2]); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.console, kt::kWoeZero);
  }
}

TEST(Pltpen, OnThePageAndTheEdgeTolerance) {
  begin(true);
  PLTPEN(100, 200, 3);
  PLTPEN(3150.0f * 1.0000005f, 2400, 2);
  PLTPEN(0, 0, 2);
  EXPECT_EQ(rec::plots(), (Plots{"100 200 3", "3150 2400 2", "0 0 2"}));
  // 3150.0015 prints as 3150 whether clamped or not, so the count and the missing marker are what
  // prove that the point passed within the tolerance, which ends near 3150.003.
  EXPECT_EQ(pltrec().OFFCNT, 0);
  EXPECT_TRUE(markers().empty());
  rec::clear();
  PLTPEN(3151, 100, 2);
  EXPECT_EQ(rec::plots()[0], "3150 100 2");
  EXPECT_EQ(markers().size(), 1u);
}

// The clamped point is at proportion 1, beyond 0.7, so the note goes to its left: 1 - 33 * 39 /
// 3150 = 0.591429. The cross is twice the character height, 78, and its right-hand ends at 3189
// are clamped to 3150. The closing move with pen 3 brings the pen back to the clamped point.
TEST(Pltpen, LandscapeWarningToTheRight) {
  begin(true);
  PLTPEN(4000, 1200, 2);
  const std::vector<rec::Call> m = markers();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].x, 3150.0f);
  EXPECT_EQ(m[0].y, 1200.0f);
  EXPECT_EQ(m[0].height, 78.0f);
  EXPECT_EQ(m[0].isymbl, 4);
  EXPECT_TRUE(m[0].center);
  const std::vector<rec::Call> t = texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, "attempt to plot off the page ==>");
  EXPECT_EQ(t[0].nchar, 32);
  EXPECT_NEAR(t[0].x / 3150.0f, 0.591429f, 1e-6f);
  EXPECT_FLOAT_EQ(t[0].y / 2400.0f, 0.5f);
  EXPECT_EQ(t[0].height, 39.0f);
  // The cross's own strokes are clamped at the edge but start no warning.
  EXPECT_EQ(rec::plots(),
            (Plots{"3150 1200 2", "3111 1161 3", "3150 1239 2", "3111 1239 3", "3150 1161 2", "3150 1200 3"}));
  EXPECT_EQ(pltrec().OFFCNT, 1);
}

// The note is kept inside the page: x is raised to half a character height, 0.5 * 39 / 2400 =
// 0.008125, and y lowered to 1 - 39 / 2400 = 0.98375.
TEST(Pltpen, LandscapeWarningToTheLeft) {
  begin(true);
  PLTPEN(-50, 3000, 2);
  EXPECT_EQ(rec::plots().front(), "0 2400 2");
  EXPECT_EQ(rec::plots().back(), "0 2400 3");
  const std::vector<rec::Call> t = texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, "  <== attempt to plot off the page.");
  EXPECT_EQ(t[0].nchar, 35);
  EXPECT_FLOAT_EQ(t[0].x / 3150.0f, 0.008125f);
  EXPECT_FLOAT_EQ(t[0].y / 2400.0f, 0.98375f);
}

// Turned onto the device, the point is (3150 + 50, 1200), clamped to x = 3150. The cross is turned
// back to plot axes, at (1200, 3150 - 3150).
TEST(Pltpen, PortraitWarning) {
  begin(false);
  PLTPEN(1200, -50, 2);
  EXPECT_EQ(rec::plots().front(), "3150 1200 2");
  const std::vector<rec::Call> m = markers();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].x, 1200.0f);
  EXPECT_EQ(m[0].y, 0.0f);
  EXPECT_EQ(m[0].height, 102.375f);
  const std::vector<rec::Call> t = texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, "  <== attempt to plot off the page.");
  EXPECT_FLOAT_EQ(t[0].x / 2400.0f, 0.5f);
  EXPECT_FLOAT_EQ(t[0].y / 3150.0f, 0.008125f);
  EXPECT_EQ(rec::plots().back(), "3150 1200 3");
}

// The note is drawn when OFFCNT reaches 1, and a move on the page sets it back to 0, so the next
// clamped move warns again.
TEST(Pltpen, OneWarningForARunOfClampedMoves) {
  begin(true);
  PLTPEN(4000, 100, 2);
  PLTPEN(4000, 200, 2);
  PLTPEN(4000, 300, 2);
  EXPECT_EQ(texts().size(), 1u);
  EXPECT_EQ(pltrec().OFFCNT, 3);
  PLTPEN(100, 100, 2);  // back on the page
  EXPECT_EQ(pltrec().OFFCNT, 0);
  PLTPEN(100, -10, 2);
  EXPECT_EQ(texts().size(), 2u);
  EXPECT_EQ(markers().size(), 2u);
  PLTNEW();
  PLTNEW();
  EXPECT_EQ(pltrec().OFFCNT, 0);
}

TEST(Pltpen, ScreenIsNeverClamped) {
  kt::fresh();
  rec::install();
  rec::device().idev = 101;
  rec::device().xmax = 639;
  rec::device().ymax = 479;
  PLTBEG(true, 0, 6, 0, 0, "");
  rec::clear();
  PLTPEN(4000, -1200, 2);
  EXPECT_EQ(rec::plots(), (Plots{"4000 -1200 2"}));
  EXPECT_TRUE(texts().empty());
  float x = 4000, y = -5;
  // Starts as true to show that PLTOFF resets the flag even when it leaves early for the screen.
  bool clamped = true;
  PLTOFF(x, y, clamped);
  EXPECT_FALSE(clamped);
  EXPECT_EQ(x, 4000.0f);
}

TEST(Pltpen, OffpagAndClamping) {
  begin(false);  // EXTX 2400, EXTY 3150; the device's limits are 3150 by 2400
  EXPECT_FALSE(OFFPAG(2400, 3150));
  EXPECT_TRUE(OFFPAG(2401, 100));
  EXPECT_TRUE(OFFPAG(100, 3151));
  EXPECT_TRUE(OFFPAG(-0.5f, 100));
  EXPECT_FALSE(OFFPAG(0, 0));
  // Changes how OFFPAG pairs x and y with the limits; the limits themselves stay 3150 by 2400.
  pltrec().LANDSCAPE = true;
  EXPECT_FALSE(OFFPAG(3150, 2400));
  EXPECT_TRUE(OFFPAG(3150, 2401));
  EXPECT_TRUE(OFFPAG(3151, 0));

  float x = -1, y = 5000;
  bool clamped = false;
  PLTOFF(x, y, clamped);
  EXPECT_TRUE(clamped);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 2400.0f);
  x = 3150.001f;
  y = 1;
  PLTOFF(x, y, clamped);
  EXPECT_FALSE(clamped);
  EXPECT_EQ(x, 3150.001f);

  x = 3150.001f;
  y = -3;
  // PLTCLP has no tolerance, so the 3150.001 that PLTOFF let stand is cut to 3150.
  PLTCLP(x, y);
  EXPECT_EQ(x, 3150.0f);
  EXPECT_EQ(y, 0.0f);
}

TEST(Pltpen, WindowAndAngle) {
  kt::fresh();
  rec::install();
  // The angle is set first because PLTWIN replaces the whole window record and must carry the
  // angle over.
  PLTANG(33.0f);
  PLTWIN(1, 2, 3, 4, 0.1f, 0.2f, 0.3f, 0.4f);
  const WINREC& w = winrec();
  EXPECT_EQ(w.ANGLE, 33.0f);
  EXPECT_EQ(w.U0X, 1.0f);
  EXPECT_EQ(w.U1X, 2.0f);
  EXPECT_EQ(w.U0Y, 3.0f);
  EXPECT_EQ(w.U1Y, 4.0f);
  EXPECT_EQ(w.P0X, 0.1f);
  EXPECT_EQ(w.P1X, 0.2f);
  EXPECT_EQ(w.P0Y, 0.3f);
  EXPECT_EQ(w.P1Y, 0.4f);
}

}  // namespace

// Axis drawing on the recording driver (3150 x 2400 dots, landscape).
#include "plotter/axdraw.hpp"

#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "tests/support/drivers/recording_driver.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

void start() {
  kt::fresh();
  rec::install();
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  PLTBEG(true, 0, imsg, 0, 0, "");
  rec::clear();
}

// The texts written, in order.
std::vector<std::string> texts() {
  std::vector<std::string> out;
  for (const rec::Call& c : rec::calls())
    if (c.op == "CYMBL2" && c.nchar > 0) out.push_back(c.text.substr(0, static_cast<std::size_t>(c.nchar)));
  return out;
}

// Pen moves: the number of pen-down draws, and the ticks (pen-up moves
// followed by a draw) by their length across the axis in dots.
struct Pens {
  int ups = 0, downs = 0;
  std::vector<float> ticks;  // signed tick lengths (outer end minus axis)
};
Pens pens(bool vert) {
  Pens p;
  const rec::Call* up = nullptr;
  for (const rec::Call& c : rec::calls()) {
    if (c.op != "PLOT") continue;
    if (c.ipen == 3) {
      ++p.ups;
      up = &c;
    } else if (c.ipen == 2) {
      ++p.downs;
      if (up != nullptr && (vert ? up->y == c.y : up->x == c.x)) p.ticks.push_back(vert ? up->x - c.x : up->y - c.y);
      up = nullptr;
    }
  }
  return p;
}

using Texts = std::vector<std::string>;

TEST(Axdraw, LinearEndsStepsAndNumbers) {
  struct Case {
    float v0, v1, p0, p1;
    float w0, w1;  // the widened ends
    int ticks;
    Texts numbers;
  };
  const Case cases[] = {
      // Step 0.1 (range 2.5 on a long axis), every fifth step numbered.
      {10.3f, 12.8f, 0.1f, 0.9f, 10.3f, 12.8f, 26, {"10.5", "11.0", "11.5", "12.0", "12.5"}},
      // Range 7 keeps step 1; range 3 gets 0.1 on an axis of 0.2 or more
      // (every fifth numbered, the first real-valued one left out).
      {0.0f, 7.0f, 0.1f, 0.9f, 0.0f, 7.0f, 8, {"0", "1", "2", "3", "4", "5", "6", "7"}},
      {0.0f, 3.0f, 0.1f, 0.9f, 0.0f, 3.0f, 31, {"0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0"}},
      {0.0f, 3.0f, 0.1f, 0.25f, 0.0f, 3.0f, 4, {"0", "1", "2", "3"}},
      // Ends within 0.02 of a step outside move inwards.
      {2.99f, 7.01f, 0.1f, 0.9f, 3.0f, 7.0f, 5, {"3", "4", "5", "6", "7"}},
      // No range: -1 to 1; equal ends widened by a tenth and 5 %.
      {0.0f, 0.0f, 0.1f, 0.9f, -1.0f, 1.0f, 21, {"-0.5", "0", "0.5", "1.0"}},
      {5.0f, 5.0f, 0.1f, 0.9f, 4.9f, 5.5f, 7, {"5.0", "5.1", "5.2", "5.3", "5.4", "5.5"}},
      // Large ends: two significant digits.
      {1.0E9f, 5.0E9f, 0.1f, 0.9f, 1.0E9f, 5.0E9f, 5, {"2.0E+09", "3.0E+09", "4.0E+09", "5.0E+09"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.v0) + " to " + std::to_string(c.v1));
    start();
    float v0 = c.v0, v1 = c.v1;
    AXDRAW(false, false, true, true, 1, v0, v1, c.p0, c.p1, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(v0, c.w0);
    EXPECT_FLOAT_EQ(v1, c.w1);
    const Pens p = pens(false);
    EXPECT_EQ(static_cast<int>(p.ticks.size()), c.ticks);
    EXPECT_EQ(p.downs, c.ticks + 1);  // the axis line and the ticks
    EXPECT_EQ(texts(), c.numbers);
    EXPECT_EQ(plot_window().ANGLE, 0.0f);
  }
}

TEST(Axdraw, TickLengthsAndDirections) {
  // Character height 39 dots: T = 1.5 x 39 = 58.5 dots across a horizontal
  // axis; long ticks 0.7 T, short 0.4 T, upwards with LSIDE.
  start();
  float v0 = 10.3f, v1 = 12.8f;
  AXDRAW(false, false, true, false, 0, v0, v1, 0.1f, 0.9f, 0.5f, 0.0f);
  Pens p = pens(false);
  ASSERT_EQ(p.ticks.size(), 26u);
  EXPECT_NEAR(p.ticks[0], 0.4f * 58.5f, 1e-3);  // 10.3: short
  EXPECT_NEAR(p.ticks[2], 0.7f * 58.5f, 1e-3);  // 10.5: long
  EXPECT_EQ(p.downs, 26);                       // no axis line
  EXPECT_TRUE(texts().empty());                 // NLAB 0

  // A second copy at POS2 with the ticks reversed and no numbers; a
  // vertical axis turns the numbers by 90 degrees.
  start();
  v0 = 0.0f;
  v1 = 7.0f;
  AXDRAW(true, false, false, true, 1, v0, v1, 0.1f, 0.9f, 0.1f, 0.9f);
  p = pens(true);
  ASSERT_EQ(p.ticks.size(), 16u);
  const float t = 1.5f * 39.0f / 3150.0f * 3150.0f;
  EXPECT_NEAR(p.ticks[0], -0.7f * t, 1e-3);  // first pass: left of the axis
  EXPECT_NEAR(p.ticks[8], 0.7f * t, 1e-3);   // second pass: right of it
  EXPECT_EQ(texts(), (Texts{"0", "1", "2", "3", "4", "5", "6", "7"}));
  for (const rec::Call& c : rec::calls()) {
    if (c.op == "CYMBL2") {
      EXPECT_EQ(c.angle, 90.0f);
    }
  }
  EXPECT_EQ(plot_window().ANGLE, 0.0f);
}

TEST(Axdraw, ComputingOnly) {
  start();
  float v0 = 10.09f, v1 = 13.04f;
  AXDRAW(false, false, true, true, 1, v0, v1, 0.15f, 0.95f, 0.2f, -1.0f);
  EXPECT_FLOAT_EQ(v0, 10.0f);
  EXPECT_FLOAT_EQ(v1, 13.1f);
  EXPECT_EQ(rec::plots(), (std::vector<std::string>{"472.5 480 3"}));

  float w0 = 10.09f, w1 = 13.04f;
  axis_ends(w0, w1, 0.8f);
  EXPECT_EQ(w0, v0);
  EXPECT_EQ(w1, v1);
}

TEST(Axdraw, Logarithmic) {
  struct Case {
    int nlab;
    float v0, v1, p0, p1;
    float l0, l1;
    int ticks;
    Texts numbers;
  };
  const Case cases[] = {
      // Three decades, the exponents as numbers (AXDFLT's style).
      {3, 1.0f, 1000.0f, 0.1f, 0.9f, 0.0f, 3.0f, 28, {"1", "2", "3"}},
      // Four decades written out, and ends just inside a decade.
      {1, 0.0101f, 99.0f, 0.1f, 0.9f, -2.0f, 2.0f, 37, {"0.1", "1.0", "10.", "100."}},
      // Ten decades on a short axis: 10 with a raised exponent at every
      // second decade.
      {2, 1.0E-5f, 1.0E5f, 0.1f, 0.4f, -5.0f, 5.0f, 91, {"10", "-4", "10", "-2", "10", "0", "10", "2", "10", "4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nlab);
    start();
    float v0 = c.v0, v1 = c.v1;
    if (c.nlab == 3)
      AXDFLT(0, true, v0, v1, c.p0, c.p1, 0.5f, 0.0f, 7.0f, 8.0f);
    else
      AXDRAW(false, true, true, true, c.nlab, v0, v1, c.p0, c.p1, 0.5f, 0.0f);
    EXPECT_EQ(v0, c.l0);
    EXPECT_EQ(v1, c.l1);
    const Pens p = pens(false);
    EXPECT_EQ(static_cast<int>(p.ticks.size()), c.ticks);
    EXPECT_EQ(texts(), c.numbers);
  }
  // The computing-only form gives the exponents alone.
  start();
  float v0 = 3.0f, v1 = 2.0E4f;
  AXDRAW(false, true, true, true, 1, v0, v1, 0.1f, 0.9f, 0.5f, -1.0f);
  EXPECT_EQ(v0, 0.0f);
  EXPECT_EQ(v1, 5.0f);
  EXPECT_EQ(rec::plots().size(), 1u);
}

TEST(Axdraw, RefusedAxes) {
  struct Case {
    bool llog;
    float v0, v1, p0, p1;
  };
  const Case cases[] = {
      {false, 0.0f, 1.0f, 0.9f, 0.1f},        // ends before the start
      {false, 0.0f, -2.0E20f, 0.1f, 0.9f},    // upper end below -1.0E20
      {false, 2.0E20f, 3.0E20f, 0.1f, 0.9f},  // lower end above 1.0E20
      {false, -5.0f, -5.0f, 0.1f, 0.9f},      // equal negative ends reverse
      {true, -1.0f, -1.0E-31f, 0.1f, 0.9f},   // logarithmic, both ends tiny
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.v0) + " to " + std::to_string(c.v1));
    start();
    float v0 = c.v0, v1 = c.v1;
    const kt::Outcome o = kt::run([&] { AXDRAW(false, c.llog, true, true, 1, v0, v1, c.p0, c.p1, 0.5f, 0.0f); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.console, kt::kWoeZero);
  }
}

}  // namespace

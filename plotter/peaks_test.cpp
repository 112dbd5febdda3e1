/*
 * Checks the rounding against a table of cases, and the peak scan against small data files with
 * known extremes. Each scan test makes a temporary directory, calls kt::fresh and then one_trace,
 * which writes and opens the file and enters it in the trace table; the key it returns goes to
 * PEAKS together with the same rate.
 */
#include "plotter/peaks.hpp"

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "lib/bbfsubs.hpp"
#include "lib/lunsubs.hpp"
#include "lib/sssubs.hpp"
#include "plotter/pltrec.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// A step up is towards plus infinity: -345 has q = -34.5, which becomes -33.5 and gives -330. A
// value that already has two digits moves too, as 340 to 350.
TEST(Rnd2sg, TwoSignificantDigits) {
  struct Case {
    float x;
    bool up;
    float r;
  } cases[] = {
      {345.0f, true, 350.0f},    {340.0f, true, 350.0f}, {0.0345f, true, 0.035f}, {1.0f, true, 1.1f},
      {345.0f, false, 330.0f},   {0.0f, true, 0.0f},     {0.0f, false, 0.0f},     {-345.0f, true, -330.0f},
      {-345.0f, false, -350.0f}, {99.0f, true, 100.0f},  {12.5f, false, 11.0f},   {0.5f, true, 0.51f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(RND2SG(c.x, c.up), c.r) << c.x << " " << c.up;
  // No undefined conversions on values without a size.
  EXPECT_EQ(RND2SG(std::numeric_limits<float>::quiet_NaN(), true), 0.0f);
  // These results are not compared. For 1.0E-40 the power of ten overflows, so its reciprocal is 0
  // and the quotient to be truncated is infinite.
  RND2SG(std::numeric_limits<float>::infinity(), true);
  RND2SG(1.0E-40f, false);
}

// Trace 1 of the table: the file written with CONTENT, opened as
// preparation leaves it.
int one_trace(TrcCom& t, const kt::TempDir& dir, const kt::BbfContent& content, float rate) {
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  kt::write_bbf(dir.file("T.BBF"), content);
  t.NTRC = 1;
  int key = 0, ni = 0, nr = 0, nt = 0, nd = 0;
  std::vector<std::int32_t> work(256);
  BBFOSS(key, ni, nr, nt, nd, work.data(), 256, IS2IN("T.BBF"), 0, "OLD", "RO");
  t.TRKEY[0] = key;
  t.LSTKEY = key;
  t.DBLK0[0] = BBFBLK(-5, key) - 1;
  BBFPOS(key, -5);
  // PEAKS takes the rate as an argument but does not pass it to RDWIND, so the table must hold the
  // same one.
  t.SMPRAT[0] = rate;
  t.PADBEG[0] = t.PADEND[0] = -12345.0f;
  return key;
}

TEST(Peaks, FirstOfEqualExtremesAcrossPieces) {
  kt::TempDir dir;
  kt::fresh();
  TrcCom tc;
  kt::BbfContent c;
  c.values.assign(700, 0.0f);
  c.values[150] = 9.0f;  // first piece
  c.values[400] = 9.0f;  // a later piece: the same value, not taken
  c.values[300] = -4.0f;
  c.values[500] = -4.0f;
  const int key = one_trace(tc, dir, c, 100.0f);
  // Half of 592 leaves 296 points a piece, so sample 150 falls in the first and samples 300, 400
  // and 500 come later.
  std::vector<float> work(592);
  float tmin, vmin, tmax, vmax;
  PEAKS(tc, key, tmin, vmin, tmax, vmax, work.data(), 592, 100.0f, 0.0f, -5.0f, 100.0f);
  EXPECT_EQ(vmax, 9.0f);
  EXPECT_NEAR(tmax, 1.5f, 1e-4f);
  EXPECT_EQ(vmin, -4.0f);
  EXPECT_NEAR(tmin, 3.0f, 1e-4f);
  // Only the window counts.
  BBFPOS(key, -5);
  // A start at 3.5 leaves out samples 150 and 300, so the equal extremes at 4.0 and 5.0 seconds
  // are now the first.
  PEAKS(tc, key, tmin, vmin, tmax, vmax, work.data(), 592, 100.0f, 0.0f, 3.5f, 100.0f);
  EXPECT_EQ(vmax, 9.0f);
  EXPECT_NEAR(tmax, 4.0f, 1e-4f);
  EXPECT_NEAR(tmin, 5.0f, 1e-4f);
}

TEST(Peaks, WindowWithoutSamplesKeepsTheStartValues) {
  kt::TempDir dir;
  kt::fresh();
  TrcCom tc;
  kt::BbfContent c;
  c.values.assign(100, 1.0f);
  const int key = one_trace(tc, dir, c, 10.0f);
  std::vector<float> work(256);
  // Starting from 5 shows that PEAKS itself sets all four results; the samples end at 9.9 seconds,
  // before the window.
  float tmin = 5, vmin = 5, tmax = 5, vmax = 5;
  PEAKS(tc, key, tmin, vmin, tmax, vmax, work.data(), 256, 10.0f, 0.0f, 100.0f, 200.0f);
  EXPECT_EQ(vmin, 1.0E30f);
  EXPECT_EQ(vmax, -1.0E30f);
  EXPECT_EQ(tmin, 0.0f);
  EXPECT_EQ(tmax, 0.0f);
}

// Every rate that is not a positive finite number means time/value pairs.
TEST(Peaks, TimeValuePairs) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const float rate : {0.0f, -1.0f, -inf, inf, std::numeric_limits<float>::quiet_NaN()}) {
    kt::TempDir dir;
    kt::fresh();
    TrcCom tc;
    kt::BbfContent c;
    const float pairs[] = {0.0f, 1.0f, 0.5f, -6.0f, 1.0f, 6.0f, 1.5f, 2.0f};
    c.values.assign(std::begin(pairs), std::end(pairs));
    const int key = one_trace(tc, dir, c, rate);
    std::vector<float> work(256);
    float tmin, vmin, tmax, vmax;
    PEAKS(tc, key, tmin, vmin, tmax, vmax, work.data(), 256, rate, 0.0f, 0.0f, 10.0f);
    EXPECT_EQ(vmax, 6.0f) << rate;
    EXPECT_EQ(tmax, 1.0f) << rate;
    EXPECT_EQ(vmin, -6.0f) << rate;
    EXPECT_EQ(tmin, 0.5f) << rate;
  }
}

}  // namespace

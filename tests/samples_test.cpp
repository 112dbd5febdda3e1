// The sample data files in samples/ are made by the blocked-binary writer
// from the contents below.  Run with KESTR_WRITE_SAMPLES=1 to write them
// anew into the source tree; otherwise the committed bytes are checked.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/words.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

int code(const char* two) {
  int i = 0;
  C2TOI(two, i);
  return i;
}

// 10 s at 100 samples per second, starting 1992, day 180, 11:57:34.500.
kt::BbfContent sample(const char* first_code, int kind, double (*signal)(double)) {
  kt::BbfContent c;
  c.ints = {{4, 0},  {10, 1992}, {11, 180}, {12, 11}, {13, 57}, {14, 34}, {15, 500}, {16, 0},
            {43, code(first_code)}, {254, kind}};
  c.reals = {{5, 100.0f}, {92, 10.0f}};
  for (int i = 0; i < 1000; ++i) c.values.push_back(static_cast<float>(signal(i / 100.0)));
  return c;
}

double acceleration(double t) {
  double envelope = std::exp(-0.5 * (t - 3.0) * (t - 3.0));
  return 0.25 * envelope * std::sin(2.0 * kPi * 3.0 * t) + 0.04 * std::sin(2.0 * kPi * 1.1 * t) * std::exp(-0.2 * t);
}

double velocity(double t) {
  double envelope = std::exp(-0.3 * (t - 3.5) * (t - 3.5));
  return 12.0 * envelope * std::sin(2.0 * kPi * 0.8 * t + 0.3);
}

struct Sample {
  const char* name;
  kt::BbfContent content;
};

std::vector<Sample> samples() {
  std::vector<Sample> s = {{"ACCEL.BBF", sample("AC", 1, acceleration)}, {"VELOC.BBF", sample("VL", 2, velocity)}};
  s[1].content.vax = true;  // a file as written on VAX/VMS
  return s;
}

TEST(SampleFiles, AreWhatTheWriterMakes) {
  const char* rewrite = std::getenv("KESTR_WRITE_SAMPLES");
  for (const Sample& s : samples()) {
    kt::fresh();
    kt::TempDir dir;
    kt::write_bbf(s.name, s.content);
    std::string made = dir.read(s.name);
    EXPECT_EQ(made.size(), 10u * 512) << s.name;
    std::string path = std::string(KESTR_SOURCE_DIR) + "/samples/" + s.name;
    if (rewrite != nullptr && *rewrite != '\0') kt::spit(path, made);
    EXPECT_EQ(kt::slurp(path), made) << s.name << " differs from what the writer makes";
  }
}

}  // namespace

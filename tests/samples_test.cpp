// The sample data files in samples/ are made by the blocked-binary writer
// from the contents below.  Run with KESTR_WRITE_SAMPLES=1 to write them
// anew into the source tree; otherwise the committed bytes are checked,
// against the writer and against header words and data values worked out
// by hand from the file layout.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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
  c.ints = {{4, 0},     {10, 1992}, {11, 180}, {12, 11}, {13, 57}, {14, 34}, {15, 500}, {16, 0}, {43, code(first_code)},
            {254, kind}};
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

// Bytes of a file at an offset, worked out by hand.  The file: 512-byte
// blocks; block 1 the integer header, 256 16-bit words low byte first;
// block 2 the real header, 128 reals of 4 bytes (IEEE single low byte first
// in a native file, VAX F-floating in a VAX one); blocks 3 to 10 the 1000
// data values, 128 a block, the last block filled up with the marker.
struct Bytes {
  std::size_t at;
  std::vector<unsigned> bytes;
  const char* what;
};

std::vector<Bytes> hand_worked(bool vax, unsigned code_lo, unsigned code_hi, unsigned kind) {
  const std::vector<unsigned> marker = vax ? std::vector<unsigned>{0xFF, 0x7F, 0x9E, 0xC9}   // VAX 1.7E+38
                                           : std::vector<unsigned>{0x9E, 0xC9, 0xFF, 0x7E};  // IEEE 7EFFC99E
  return {
      {0, {0x00, 0x00}, "word 1: no integer header block after the first"},
      {2, {0x00, 0x00}, "word 2: no text block"},
      {4, {0x00, 0x80}, "word 3: the integer undefined marker -32768"},
      {6, {0x00, 0x00}, "word 4: 0"},
      {8, {0x00, 0x80}, "word 5: not set"},
      {18, {0xC8, 0x07}, "word 10: the year 1992"},
      {20, {0xB4, 0x00}, "word 11: day 180"},
      {22, {0x0B, 0x00}, "word 12: 11 hours"},
      {24, {0x39, 0x00}, "word 13: 57 minutes"},
      {26, {0x22, 0x00}, "word 14: 34 seconds"},
      {28, {0xF4, 0x01}, "word 15: 500 milliseconds"},
      {60, {0x08, 0x00}, "word 31: 8 data blocks"},
      {84, {code_lo, code_hi}, "word 43: the code, its first letter in the low byte"},
      {506, {kind, 0x00}, "word 254: the data kind"},
      {510, {0x00, 0x80}, "word 256: not set"},
      {512, {0x00, 0x00, 0x00, 0x00}, "real word 1: no real header block after the first (0.0)"},
      {516, marker, "real word 2: the real undefined marker"},
      {520, marker, "real word 3: not set"},
      {528, vax ? std::vector<unsigned>{0xC8, 0x43, 0x00, 0x00} : std::vector<unsigned>{0x00, 0x00, 0xC8, 0x42},
       "real word 5: 100 samples per second"},
      {876, vax ? std::vector<unsigned>{0x20, 0x42, 0x00, 0x00} : std::vector<unsigned>{0x00, 0x00, 0x20, 0x41},
       "real word 92: 10 seconds"},
      {1020, marker, "real word 128: not set"},
      {1024, vax ? std::vector<unsigned>{0xB8, 0x3E, 0xF1, 0x1A} : std::vector<unsigned>{0x00, 0x00, 0x00, 0x00},
       "the first data value"},
      {1024 + 4 * 1000, marker, "the first word after the data: the marker"},
      {10 * 512 - 4, marker, "the last word of the file: the marker"},
  };
}

// Data value I (from 0) of a sample file, decoded here from its 4 bytes.
float value(const std::string& file, bool vax, int i) {
  const std::size_t at = 1024 + 4 * static_cast<std::size_t>(i);
  auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(file.at(at + k))); };
  if (!vax) return std::bit_cast<float>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
  // VAX F-floating: two 16-bit words, low byte first; the first holds the
  // sign, an exponent biased by 128 and the top 7 fraction bits, the second
  // the low 16 fraction bits; the value is 0.1f (binary) times 2^(e - 128).
  const std::uint32_t hi = byte(0) | byte(1) << 8, lo = byte(2) | byte(3) << 8;
  const int e = static_cast<int>((hi >> 7) & 0xFFu);
  if (e == 0) return 0.0f;
  const double fraction = 0.5 + static_cast<double>((hi & 0x7Fu) << 16 | lo) / 16777216.0;
  return static_cast<float>(((hi & 0x8000u) != 0 ? -1.0 : 1.0) * std::ldexp(fraction, e - 128));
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

  struct Known {
    const char* name;
    bool vax;
    unsigned code_lo, code_hi, kind;
    double (*signal)(double);
    int at;      // a data value worked out by hand
    float then;  // and its value, to 6 digits
  } const files[] = {
      // 0.04 sin(2 pi 1.1 * 3) exp(-0.6) = 0.04 * 0.951057 * 0.548812
      {"ACCEL.BBF", false, 'A', 'C', 1, acceleration, 300, 0.0208780f},
      // 12 sin(2 pi 0.8 * 3.5 + 0.3) = 12 * -0.817258
      {"VELOC.BBF", true, 'V', 'L', 2, velocity, 350, -9.80710f},
  };
  for (const Known& f : files) {
    SCOPED_TRACE(f.name);
    const std::string file = kt::slurp(std::string(KESTR_SOURCE_DIR) + "/samples/" + f.name);
    ASSERT_EQ(file.size(), 10u * 512);
    for (const Bytes& b : hand_worked(f.vax, f.code_lo, f.code_hi, f.kind)) {
      std::vector<unsigned> got;
      for (std::size_t k = 0; k < b.bytes.size(); ++k) got.push_back(static_cast<unsigned char>(file[b.at + k]));
      EXPECT_EQ(got, b.bytes) << b.what << ", at byte " << b.at;
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(value(file, f.vax, i), static_cast<float>(f.signal(i / 100.0))) << i;
    EXPECT_NEAR(value(file, f.vax, f.at), f.then, 5e-6f * std::fabs(f.then));
    EXPECT_EQ(value(file, f.vax, 999), static_cast<float>(f.signal(9.99)));
  }
}

}  // namespace

// The E edit's guard-digit path held against the exact expansion alone
// (plat::exact_fmt_e), and against the worked-out texts where they matter.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ios>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/edit.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// kP Ew.d Ee.
struct Format {
  int w, d, e, p;
};

std::string describe(float x, const Format& f) {
  char hex[40];
  std::snprintf(hex, sizeof hex, "%a", static_cast<double>(x));
  return std::string(hex) + " in " + std::to_string(f.p) + "PE" + std::to_string(f.w) + "." + std::to_string(f.d) +
         "E" + std::to_string(f.e);
}

// The E edits the suite writes: the data values of an SMC file, the real
// header, the converter's and the plotter's messages, RTOTXT's 1PE20.d,
// and the E form of G13.5 and G12.5.
const Format kSuite[] = {
    {10, 4, 1, 1}, {13, 5, 2, 0}, {15, 7, 2, 0}, {12, 5, 2, 1}, {13, 5, 2, 1}, {11, 5, 2, 1},
    {15, 5, 2, 1}, {12, 5, 2, 0}, {20, 0, 2, 1}, {20, 4, 2, 1}, {20, 8, 2, 1}, {20, 13, 2, 1},
};

float from_bits(std::uint32_t b) {
  float x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

std::uint32_t to_bits(float x) {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

void expect_same(float x, const Format& f) {
  EXPECT_EQ(plat::fmt_e(x, f.w, f.d, f.e, f.p), plat::exact_fmt_e(x, f.w, f.d, f.e, f.p)) << describe(x, f);
}

// The significant digits of the exact value of X (a normal float), as
// to_chars gives them with more places than any float needs, and their
// decimal exponent (X = D.DDD... x 10**EXP).
std::string exact_digits(float x, int& exp) {
  char buf[200];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<double>(x)), std::chars_format::scientific, 150);
  std::string s(buf, r.ptr);
  std::size_t epos = s.find('e');
  exp = std::stoi(s.substr(epos + 1));
  return s.substr(0, 1) + s.substr(2, epos - 2);
}

using EditExponentGuard = kt::FreshTest;

// Worked out by hand from the exact value of each float.
TEST_F(EditExponentGuard, HandWorkedEdges) {
  struct Case {
    float x;
    Format f;
    const char* text;
  } cases[] = {
      // exact ties: away from zero
      {1.03125f, {10, 4, 1, 1}, " 1.0313E+0"},
      {-1.03125f, {10, 4, 1, 1}, "-1.0313E+0"},
      {0.00390625f, {13, 5, 2, 0}, "  0.39063E-02"},
      {-0.00390625f, {13, 5, 2, 0}, " -0.39063E-02"},
      {0.12890625f, {15, 7, 2, 0}, "  0.1289063E+00"},
      {100005.0f, {10, 4, 1, 1}, " 1.0001E+5"},
      {1.5f, {20, 0, 2, 1}, "              2.E+00"},
      {-2.5f, {20, 0, 2, 1}, "             -3.E+00"},
      // a tie and a near-tie carried into a new exponent
      {999995.0f, {10, 4, 1, 1}, " 1.0000E+6"},
      {-999995.0f, {10, 4, 1, 1}, "-1.0000E+6"},
      {9.99996f, {10, 4, 1, 1}, " 1.0000E+1"},
      {99999.5f, {13, 5, 2, 0}, "  0.10000E+06"},
      {0.0999996f, {13, 5, 2, 0}, "  0.10000E+00"},
      {9.5f, {20, 0, 2, 1}, "              1.E+01"},
      // 1.0E-9 (written by the converter, which makes smaller values 0) and
      // its neighbours: E-10 does not fit one exponent digit
      {1.0E-9f, {10, 4, 1, 1}, " 1.0000E-9"},
      {std::nextafter(1.0E-9f, 1.0f), {10, 4, 1, 1}, " 1.0000E-9"},
      {std::nextafter(1.0E-9f, 0.0f), {10, 4, 1, 1}, " 1.0000E-9"},
      {-std::nextafter(1.0E-9f, 0.0f), {10, 4, 1, 1}, "-1.0000E-9"},
      {9.99996E-10f, {10, 4, 1, 1}, " 1.0000E-9"},  // rounds up to E-9
      {9.99994E-10f, {10, 4, 1, 1}, "**********"},  // stays at E-10
      {9.99994E-10f, {13, 5, 2, 0}, "  0.99999E-09"},
      // field edges: full, one column more, one less (the 0 goes first)
      {-1.2345E-3f, {10, 4, 1, 1}, "-1.2345E-3"},
      {-1.2345E-3f, {11, 4, 1, 1}, " -1.2345E-3"},
      {-1.2345E-3f, {9, 4, 1, 1}, "*********"},
      {123.456f, {11, 5, 2, 0}, "0.12346E+03"},
      {-123.456f, {11, 5, 2, 0}, "-.12346E+03"},
      {-123.456f, {10, 5, 2, 0}, "**********"},
      {123.456f, {10, 5, 2, 0}, ".12346E+03"},
      {std::numeric_limits<float>::max(), {10, 4, 1, 1}, "**********"},
      {std::numeric_limits<float>::max(), {13, 5, 2, 0}, "  0.34028E+39"},
      {std::numeric_limits<float>::min(), {12, 5, 2, 1}, " 1.17549E-38"},
      {std::numeric_limits<float>::denorm_min(), {12, 5, 2, 1}, " 1.40130E-45"},
      {0.0f, {10, 4, 1, 1}, " 0.0000E+0"},
      {-0.0f, {13, 5, 2, 0}, "  0.00000E+00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::fmt_e(c.x, c.f.w, c.f.d, c.f.e, c.f.p), c.text) << describe(c.x, c.f);
    expect_same(c.x, c.f);
  }
}

// Floats that are exact ties at the suite's digit counts: j / 2**q has the
// significant digits of j x 5**q, the last a 5; and (10k + 5) x 10**t.
TEST_F(EditExponentGuard, EveryTieAwayFromZero) {
  int ties = 0;
  for (const Format& f : kSuite) {
    const int sig = f.p > 0 ? f.d + 1 : f.d + f.p;
    std::uint64_t lo = 1, hi;
    for (int i = 0; i < sig; ++i) lo *= 10;  // sig + 1 digits: [lo, 10 lo)
    hi = lo * 10;
    for (int q = 1; q <= 24; ++q) {
      std::uint64_t five = 1;
      for (int i = 0; i < q && five < hi; ++i) five *= 5;
      if (five >= hi) break;
      std::uint64_t first = (lo + five - 1) / five;
      for (std::uint64_t j = first | 1, n = 0; j * five < hi && j < (1u << 24) && n < 40;
           j += 2 + 2 * (n * 7919 % 5), ++n) {
        for (float sign : {1.0f, -1.0f}) {
          const float x = sign * std::ldexp(static_cast<float>(j), -q);
          // round half away from zero on the digits of j x 5**q
          std::string digits = std::to_string((j * five) / 10 + 1);
          int exp = 0;
          ASSERT_EQ(exact_digits(x, exp).substr(0, static_cast<std::size_t>(sig + 1)), std::to_string(j * five));
          if (digits.size() > static_cast<std::size_t>(sig)) {  // 99..95 became 100..0
            digits.resize(static_cast<std::size_t>(sig));
            ++exp;
          }
          const std::string text = plat::fmt_e(x, 30, f.d, f.e, f.p);
          const std::string ed = std::to_string(std::abs(exp));
          if (f.p == 1 && static_cast<int>(ed.size()) <= f.e) {  // d.ddddE+xx: its digits and exponent
            const std::size_t b = text.find_first_not_of(" -");
            EXPECT_EQ(text.substr(b, 1) + text.substr(b + 2, static_cast<std::size_t>(sig - 1)), digits)
                << describe(x, f);
            std::string shown(static_cast<std::size_t>(f.e + 1), '0');
            shown[0] = exp < 0 ? '-' : '+';
            shown.replace(shown.size() - ed.size(), ed.size(), ed);
            EXPECT_EQ(text.substr(text.find('E') + 1), shown) << describe(x, f);
          }
          expect_same(x, f);
          ++ties;
        }
      }
    }
    for (std::uint64_t k = lo / 10; k < lo; k += lo / 100 + 7)
      for (int t = 0; t < 8; ++t) {
        std::uint64_t v = 10 * k + 5, scale = 1;
        for (int i = 0; i < t; ++i) scale *= 10;
        if (v > (std::uint64_t{1} << 60) / scale) break;
        const auto x = static_cast<float>(v * scale);
        if (static_cast<std::uint64_t>(x) != v * scale) continue;  // not a float
        expect_same(x, {f.w, f.d, f.e, f.p});
        expect_same(-x, {f.w, f.d, f.e, f.p});
        ++ties;
      }
  }
  EXPECT_GT(ties, 500);
}

// Values whose guard digits read 5000: the true tail below one half, on it,
// and above it.  Each must round as the exact expansion does.
TEST_F(EditExponentGuard, GuardDigitsReadingAHalf) {
  std::mt19937 rng(20240525);
  int below = 0, on = 0, above = 0;
  for (const Format& f : {Format{10, 4, 1, 1}, Format{13, 5, 2, 0}, Format{15, 7, 2, 0}, Format{20, 8, 2, 1}}) {
    const int sig = f.p > 0 ? f.d + 1 : f.d + f.p;
    for (int i = 0; i < 400000; ++i) {
      const float x = from_bits(to_bits(1.0E-9f) + rng() % (to_bits(1.0E10f) - to_bits(1.0E-9f)));
      int exp = 0;
      const std::string all = exact_digits(x, exp);
      if (all.compare(static_cast<std::size_t>(sig), 4, "4999") < 0 ||
          all.compare(static_cast<std::size_t>(sig), 4, "5000") > 0)
        continue;  // a cheap first look: the tail starts far from 5000
      char buf[64];
      std::to_chars(buf, buf + sizeof buf, static_cast<double>(x), std::chars_format::scientific, sig + 3);
      if (std::string(buf + sig + 1, 4) != "5000") continue;  // D.DDD: the guard digits after the point
      const std::string tail = all.substr(static_cast<std::size_t>(sig));
      std::string half(tail.size(), '0');
      half[0] = '5';
      (tail < half ? below : tail == half ? on : above)++;
      expect_same(x, f);
      expect_same(-x, f);
    }
  }
  EXPECT_GT(below, 0);
  EXPECT_GT(above, 0);
  EXPECT_GT(on + below + above, 20);
}

// A fixed-seed sweep of bit patterns: most between 1.0E-9 and 1.0E10, the
// rest anywhere (denormals, the largest floats, NaN and the infinities
// included), both signs.
class EditExponentSweep : public ::testing::TestWithParam<Format> {};

TEST_P(EditExponentSweep, GuardPathEqualsExact) {
  kt::fresh();
  const Format f = GetParam();
  std::mt19937 rng(static_cast<unsigned>(1000 * f.w + 100 * f.d + 10 * f.e + f.p + 4));
  const std::uint32_t lo = to_bits(1.0E-9f), span = to_bits(1.0E10f) - lo;
  for (int i = 0; i < 250000; ++i) {
    std::uint32_t b = i % 10 == 0 ? static_cast<std::uint32_t>(rng()) : (lo + rng() % span) | (rng() & 0x80000000u);
    expect_same(from_bits(b), f);
    if (::testing::Test::HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(SuiteFormats, EditExponentSweep, ::testing::ValuesIn(kSuite), [](const auto& info) {
  const Format& f = info.param;
  std::string name = std::to_string(f.p);
  name += "PE";
  name += std::to_string(f.w);
  name += '_';
  name += std::to_string(f.d);
  name += 'E';
  name += std::to_string(f.e);
  return name;
});

// NINT of a float (the inline path) against the rule it stands for, the
// double's std::round saturated at the 32-bit limits: the ties and their
// neighbours, the edges of the range, the special values, and a
// fixed-seed sweep of bit patterns.
TEST(EditNint, FloatPathEqualsTheDoubleRule) {
  kt::fresh();
  auto same = [](float x) { EXPECT_EQ(plat::nint(x), plat::nint(static_cast<double>(x))) << std::hexfloat << x; };
  for (int k = -5000; k <= 5000; ++k) {
    const float tie = static_cast<float>(k) + 0.5f;
    for (float x : {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, tie * 2.0f), static_cast<float>(k)}) same(x);
  }
  const float inf = std::numeric_limits<float>::infinity();
  for (float x : {0.0f, -0.0f, 0.49999997f, -0.49999997f, 8388607.5f, -8388607.5f, 16777215.0f, 2147483520.0f,
                  -2147483520.0f, 2147483648.0f, -2147483648.0f, -2147483904.0f, 3.0E38f, -3.0E38f, inf, -inf,
                  std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
                  -std::numeric_limits<float>::denorm_min()})
    same(x);
  std::mt19937 rng(25);
  for (int i = 0; i < 1000000; ++i) {
    // Most of them within the 32-bit range (exponents up to 2**31), the
    // rest anywhere.
    std::uint32_t b = static_cast<std::uint32_t>(rng());
    if (i % 4 != 0) b = (b & 0x807FFFFFu) | ((0x60u + b % 0x3Fu) << 23);
    same(from_bits(b));
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace

/*
 * Holds the edit functions to literal texts, statuses and values, so a change in rounding, field
 * fitting or range handling shows up as a changed string or number. Each test walks a table of
 * cases and puts the failing input in the message. The output tables feed floats, doubles and
 * integers to the formatters. The input tables start from a sentinel of -99, which also shows
 * whether a refused field left the variable alone. The last part of the file repeats the same
 * calls on values chosen near ties, field edges and the 32-bit limits.
 */
#include "platform/edit.hpp"

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/platform/run_state.hpp"

namespace {

// Used only as an input. As an expected value it would fail EXPECT_EQ, since NaN is unequal to
// itself.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Also the expected result of reading 3.4028235E38, while 3.4028236E38 already lies past the
// halfway point to the next power of two and is refused.
constexpr float kMax = std::numeric_limits<float>::max();
// This is 2**-149, whose exact decimal expansion ends at the 149th place. F153.149 therefore shows
// it in full: two characters for "0.", 149 digits and two blanks of padding.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// A value written with Fw.d or Gw.d.
struct WdCase {
  // The literal is rounded to a float before the formatter sees it, and the expected text follows
  // that float. 1.005f is really 1.00499999..., so F6.2 gives 1.00 and not 1.01.
  float x;
  // w counts the whole field, sign and point included. d is the number of decimals for F but of
  // significant digits for G.
  int w, d;
  const char* text;
};

using EditOutput = kt::FreshTest;

// The sign takes a column of its own: -7 with three digits needs w = 4 and overflows w = 3.
// LLONG_MIN is here because its magnitude does not fit a long long, so plain negation would
// overflow. With w = 0 the row of asterisks is itself empty.
TEST_F(EditOutput, Integer) {
  struct Case {
    long long v;
    // The marker is negative because m = 0 is a real case with its own result: Iw.0 turns a zero
    // value into blanks.
    int w, m;  // m < 0: plain Iw
    const char* text;
  } cases[] = {
      {42, 5, -1, "   42"},
      {-42, 3, -1, "-42"},
      {-42, 2, -1, "**"},
      {0, 1, -1, "0"},
      {123, 2, -1, "**"},
      {7, 4, 3, " 007"},
      {-7, 4, 3, "-007"},
      {-7, 3, 3, "***"},
      {0, 3, 0, "   "},
      {5, 3, 0, "  5"},
      {INT_MIN, 11, -1, "-2147483648"},
      {LLONG_MIN, 20, -1, "-9223372036854775808"},
      {LLONG_MIN, 20, 2, "-9223372036854775808"},
      {9, 0, -1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.m < 0 ? plat::fmt_i(c.v, c.w) : plat::fmt_i(c.v, c.w, c.m), c.text) << c.v << " " << c.w;
}

// The fit is judged after rounding. 99.96 in F4.1 becomes 100.0, five characters, and overflows;
// -0.4 in F2.0 becomes zero, loses its sign and then fits as "0.". The optional 0 goes before the
// field is given up: -0.5 with two decimals is -0.50 in five columns, -.50 in four and asterisks
// in three. In the same way -Infinity shortens to -Inf.
TEST_F(EditOutput, Fixed) {
  const WdCase cases[] = {
      {3.14159f, 8, 3, "   3.142"},
      {0.125f, 6, 2, "  0.13"},  // exact tie: away from zero
      {-0.125f, 6, 2, " -0.13"},
      {0.375f, 5, 2, " 0.38"},
      {2.5f, 4, 0, "  3."},
      {0.5f, 3, 0, " 1."},
      {0.4f, 3, 0, " 0."},
      {0.4f, 1, 0, "*"},  // the 0 is the only digit: it stays
      {-0.4f, 2, 0, "0."},
      {0.0f, 1, 0, "*"},
      {-0.6f, 2, 0, "**"},
      {1.005f, 6, 2, "  1.00"},  // the float lies below 1.005
      {0.5f, 4, 2, "0.50"},
      {0.5f, 3, 2, ".50"},  // no room for the 0
      {-0.5f, 4, 2, "-.50"},
      {-0.5f, 3, 2, "***"},
      {-0.0004f, 6, 3, " 0.000"},  // rounds to zero: no sign
      {-0.0f, 5, 1, "  0.0"},
      {-0.0006f, 6, 3, "-0.001"},
      {99.96f, 5, 1, "100.0"},
      {99.96f, 4, 1, "****"},
      {123456.0f, 20, 0, "             123456."},
      {1.0E12f, 20, 2, "     999999995904.00"},
      {kMax, 45, 1, "    340282346638528859811704183484516925440.0"},
      {kTiny, 20, 3, "               0.000"},
      {0.1f, 22, 20, "0.10000000149011611938"},
      {kNaN, 6, 2, "   NaN"},
      {kNaN, 2, 1, "**"},
      {kInf, 10, 2, "  Infinity"},
      {-kInf, 10, 2, " -Infinity"},
      {-kInf, 5, 2, " -Inf"},
      {kInf, 2, 2, "**"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::fmt_f(c.x, c.w, c.d), c.text) << c.x << " F" << c.w << "." << c.d;
  // The full expansion of the smallest denormal.
  EXPECT_EQ(plat::fmt_f(kTiny, 153, 149),
            "  "
            "0."
            "0000000000000000000000000000000000000000000014012984643248170709237295832899161312802619418765157717570682"
            "8388979108268586060148663818836212158203125");
}

// A positive p puts p digits before the point and keeps d+1 in all: 1234.5 with p = 2, d = 4 gives
// 12.345E+02. A negative p spends decimals on zeros and keeps d+p digits: p = -1 gives 0.0123E+05.
// The exponent shifts by p to keep the value. The limits on p are strict, so d = 4 accepts p = 5
// but not 6, and d = 0 refuses p = 0.
TEST_F(EditOutput, Exponent) {
  struct Case {
    float x;
    int w, d, e, p;
    const char* text;
  } cases[] = {
      {123.456f, 10, 4, 2, 0, "0.1235E+03"},
      {123.456f, 9, 4, 2, 0, ".1235E+03"},
      {-123.456f, 10, 4, 2, 0, "-.1235E+03"},
      {-123.456f, 9, 4, 2, 0, "*********"},
      {1.0E12f, 20, 2, 2, 1, "            1.00E+12"},
      {1.0E12f, 20, 0, 2, 1, "              1.E+12"},
      {1.25f, 10, 1, 2, 1, "   1.3E+00"},  // tie away from zero
      {9.99996f, 10, 4, 2, 1, "1.0000E+01"},
      {-1.23456E-3f, 10, 4, 1, 1, "-1.2346E-3"},
      {1.23456E-3f, 10, 4, 1, 1, " 1.2346E-3"},
      {0.0f, 10, 4, 1, 1, " 0.0000E+0"},
      {-0.0f, 10, 4, 2, 1, "0.0000E+00"},
      {1.0E-10f, 10, 4, 1, 1, "**********"},  // the exponent needs two digits
      {3.0E38f, 12, 4, 2, 1, "  3.0000E+38"},
      {kTiny, 12, 4, 2, 1, "  1.4013E-45"},
      {kMax, 12, 4, 2, 0, "  0.3403E+39"},
      {1234.5f, 12, 4, 2, 2, "  12.345E+02"},
      {1234.5f, 12, 4, 2, -1, "  0.0123E+05"},
      {1.0f, 12, 4, 2, 5, "  10000.E-04"},
      {1.0f, 12, 4, 2, 6, "************"},  // scale factor out of range
      {1.0f, 12, 0, 2, 0, "************"},
      {kNaN, 10, 4, 2, 1, "       NaN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::fmt_e(c.x, c.w, c.d, c.e, c.p), c.text)
        << c.x << " " << c.p << "PE" << c.w << "." << c.d << "E" << c.e;
}

// The choice between F and E form is made on the rounded value. 123.456 in G13.5 has three digits
// before the point, so two decimals remain: 123.46 right-justified in 13 - 4 = 9 columns, then
// four blanks. 99999.6 rounds to 100000, which is 10**5, and so takes the E form. Zero is written
// with d-1 decimals.
TEST_F(EditOutput, General) {
  const WdCase cases[] = {
      {123.456f, 13, 5, "   123.46    "},  {0.0f, 13, 5, "   0.0000    "},
      {0.5f, 13, 5, "  0.50000    "},      {-0.1f, 13, 5, " -0.10000    "},
      {99999.4f, 13, 5, "   99999.    "},  {99999.6f, 13, 5, "  0.10000E+06"},  // rounds up to six digits
      {9.999996f, 13, 5, "   10.000    "}, {1.0E7f, 13, 5, "  0.10000E+08"},
      {0.01f, 13, 5, "  0.10000E-01"},     {0.0999999f, 13, 5, "  0.10000    "},  // rounds up to 0.1
      {-980.665f, 13, 5, "  -980.66    "},                                        // the float lies below the tie
  };
  for (const auto& c : cases) EXPECT_EQ(plat::fmt_g(c.x, c.w, c.d), c.text) << c.x << " G" << c.w << "." << c.d;
}

using EditInput = kt::FreshTest;

// The range is lopsided: -2147483648 is read, 2147483648 is not. The 23-digit field is too long
// even for 64 bits and must still give 6102, so the digits may not wrap around while they are
// summed.
TEST_F(EditInput, Integer) {
  struct Case {
    const char* field;
    bool bn;
    // Expected value after the call. It is -99 in the rows with a nonzero status, where the
    // variable must stay as it was.
    int status, value;
  } cases[] = {
      {"  42", false, 0, 42},
      {"-42  ", false, 0, -42},
      {"+7", false, 0, 7},
      {"", false, 0, 0},
      {"    ", false, 0, 0},
      {"2147483647", false, 0, INT_MAX},
      {"-2147483648", false, 0, INT_MIN},
      {"2147483648", false, 6102, -99},
      {"-2147483649", false, 6102, -99},
      {"99999999999999999999999", false, 6102, -99},
      {"1 2", false, 6101, -99},
      {"1 2", true, 0, 12},
      {" - 1 2 ", true, 0, -12},
      {"+", false, 6101, -99},
      {"-", false, 6101, -99},
      {"1.5", false, 6101, -99},
      {"1E3", false, 6101, -99},
      {"abc", false, 6101, -99},
      {"0x10", false, 6101, -99},
      {"--1", false, 6101, -99},
  };
  // The sentinel is set anew for each row, so a value left by an earlier row cannot pass for a
  // result.
  for (const auto& c : cases) {
    int v = -99;
    EXPECT_EQ(plat::read_int(c.field, v, c.bn), c.status) << "[" << c.field << "]";
    EXPECT_EQ(v, c.value) << "[" << c.field << "]";
  }
}

// A real field read with D implied decimals (BN when bn): status, value.
struct RealIn {
  const char* field;
  int d;
  bool bn;
  int status;
  float value;
};

// EXPECT_EQ compares floats exactly, so the reader must deliver the nearest float and not just a
// close one. It also takes -0 and +0 as equal, so the sign of a zero result is not checked.
void check_real_in(const std::vector<RealIn>& cases) {
  for (const auto& c : cases) {
    float v = -99.0f;
    EXPECT_EQ(plat::read_real(c.field, v, c.d, c.bn), c.status) << "[" << c.field << "]";
    EXPECT_EQ(v, c.value) << "[" << c.field << "]";
  }
}

// Range is decided on mantissa and exponent together: the field with 51 decimals and E51 reads
// exactly 1. At the low end half the smallest denormal is about 7.006E-46, so 7.1E-46 rounds up to
// it and 7E-46 falls to 0. A lone sign or point reads 0, but the same text before an exponent is
// refused.
TEST_F(EditInput, Real) {
  check_real_in({
      {"1.5E3", 0, false, 0, 1500.0f},
      {"  -3.5 ", 0, false, 0, -3.5f},
      {"1.5D3", 0, false, 0, 1500.0f},
      {"1.5q-1", 0, false, 0, 0.15f},
      {"2.5-1", 0, false, 0, 0.25f},
      {"2.5+1", 0, false, 0, 25.0f},
      {"1E+03", 0, false, 0, 1000.0f},
      {".5", 0, false, 0, 0.5f},
      {"5.", 0, false, 0, 5.0f},
      {"0.1", 0, false, 0, 0.1f},
      {"+", 0, false, 0, 0.0f},
      {".", 0, false, 0, 0.0f},
      {"-.", 0, false, 0, 0.0f},
      {"", 0, false, 0, 0.0f},
      {"12345", 1, false, 0, 1234.5f},  // one implied decimal
      {"12345", 3, false, 0, 12.345f},
      {"123.45", 3, false, 0, 123.45f},  // a written point wins
      {"12E1", 1, false, 0, 12.0f},
      {"1 234 5", 1, true, 0, 1234.5f},
      {"1 2", 0, false, 6103, -99.0f},
      {"E5", 0, false, 6103, -99.0f},
      {".E5", 0, false, 6103, -99.0f},
      {"+E5", 0, false, 6103, -99.0f},
      {"1.5E", 0, false, 6103, -99.0f},
      {"1.5E+", 0, false, 6103, -99.0f},
      {"1.2.3", 0, false, 6103, -99.0f},
      {"1.5F3", 0, false, 6103, -99.0f},
      {"INF", 0, false, 6103, -99.0f},
      {"-Infinity", 0, false, 6103, -99.0f},
      {"NAN", 0, false, 6103, -99.0f},
      {"0x1p3", 0, false, 6103, -99.0f},
      {"1E39", 0, false, 6103, -99.0f},
      {"-1E39", 0, false, 6103, -99.0f},
      {"3.4028236E38", 0, false, 6103, -99.0f},  // rounds to infinity
      {"3.4028235E38", 0, false, 0, kMax},
      {"1E999999999999", 0, false, 6103, -99.0f},
      {"1.4E-45", 0, false, 0, kTiny},
      {"7.1E-46", 0, false, 0, kTiny},  // rounds up to the denormal
      {"7E-46", 0, false, 0, 0.0f},     // below half of it
      {"1E-50", 0, false, 0, 0.0f},
      {"1E-999999999999", 0, false, 0, 0.0f},
      {"0.000000000000000000000000000000000000000000000000001E51", 0, false, 0, 1.0f},
      {"16777217", 0, false, 0, 16777216.0f},  // nearest float (ties to even)
  });
}

// 0.49999997f guards the widening to double: adding one half in float arithmetic would round to
// 1.0 and give 1. Values at or beyond the limits leave the inline path and are answered by the
// double overload.
TEST(Nint, HalfAwayFromZeroSaturating) {
  kt::fresh();
  struct Case {
    float x;
    int n;
  } cases[] = {
      {0.5f, 1},
      {-0.5f, -1},
      {1.5f, 2},
      {2.5f, 3},
      {-2.5f, -3},
      {0.49999997f, 0},
      {2.4f, 2},
      {-2.6f, -3},
      {0.0f, 0},
      {kNaN, 0},
      {3.0E9f, INT_MAX},
      {-3.0E9f, INT_MIN},
      {kInf, INT_MAX},
      {-kInf, INT_MIN},
      {2147483520.0f, 2147483520},
      {-2147483648.0f, INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::nint(c.x), c.n) << c.x;
  // The double form: the same rule, without the float's rounding first.
  const struct {
    // Being double, this member selects the other overload. 16777217 has no float of its own, so a
    // detour through float would give 16777216. 0.49999999999999994 plus 0.5 rounds to 1.0 even in
    // double, so adding a half and truncating would be wrong here.
    double x;
    int n;
  } doubles[] = {
      {0.5, 1},
      {-0.5, -1},
      {2.5, 3},
      {0.49999999999999994, 0},
      {2147483646.5, 2147483647},
      {2147483647.4, INT_MAX},
      {-2147483648.6, INT_MIN},
      {1e300, INT_MAX},
      {-1e300, INT_MIN},
      {std::nan(""), 0},
      {16777217.0, 16777217},
  };
  for (const auto& c : doubles) EXPECT_EQ(plat::nint(c.x), c.n) << c.x;
}

// Floats near 10 are about 1E-6 apart, so the seventh decimal of 10.123456789 survives only if the
// value stays a double throughout.
TEST_F(EditOutput, FixedOfADouble) {
  struct Case {
    double x;
    int w, d;
    const char* text;
  } cases[] = {
      {3590.0, 15, 7, "   3590.0000000"},      {10.123456789, 15, 7, "     10.1234568"},
      {0.00390625, 15, 7, "      0.0039063"},  // a tie on the exact value, away from zero
      {-0.00390625, 15, 7, "     -0.0039063"}, {-0.00000001, 15, 7, "      0.0000000"},
      {1.0E20, 15, 7, "***************"},      {0.1, 4, 2, "0.10"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::fmt_fd(c.x, c.w, c.d), c.text) << c.x;
}

// 0.99999994f is the largest float below 1, so rounding anywhere on the way would show as 1. The
// negative rows tell truncation from floor: -1.5 gives -1, not -2.
TEST(Itrunc, TowardZeroSaturating) {
  struct Case {
    float x;
    int n;
  } cases[] = {
      {0.99999994f, 0},
      {-0.99999994f, 0},
      {1.5f, 1},
      {-1.5f, -1},
      {2.0f, 2},
      {-7.9f, -7},
      {0.0f, 0},
      {kNaN, 0},
      {3.0E9f, INT_MAX},
      {-3.0E9f, INT_MIN},
      {kInf, INT_MAX},
      {-kInf, INT_MIN},
      {1.0E38f, INT_MAX},
      {2147483520.0f, 2147483520},
      {-2147483648.0f, INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::itrunc(c.x), c.n) << c.x;
}

// Values worked out by hand from the exact decimal value of each float.
TEST_F(EditOutput, HandWorkedTable) {
  // Decimal literals that look like ties seldom are. 0.005f and 0.015f lie just below theirs and
  // round down, 0.025f lies just above and rounds up. Rounding a shortened decimal text instead of
  // the exact value would turn 0.005f into 0.01.
  const WdCase fixed[] = {
      {0.125f, 5, 2, " 0.13"},  // a tie, away from zero
      {2.5f, 3, 0, " 3."},
      {-2.5f, 3, 0, "-3."},
      {1.5f, 3, 0, " 2."},
      {-0.004f, 5, 2, " 0.00"},  // rounds to zero: no "-"
      {-0.4f, 3, 0, " 0."},
      {-0.4f, 2, 0, "0."},
      {-0.5f, 3, 0, "-1."},
      {0.005f, 4, 2, "0.00"},  // 0.0049999998...
      {0.015f, 4, 2, "0.01"},  // 0.0149999996...
      {0.025f, 4, 2, "0.03"},  // 0.0250000003...
      {1234.5f, 6, 0, " 1235."},
      {9.995f, 5, 2, " 9.99"},  // 9.9949998...
      {9.9951f, 4, 2, "****"},
      {0.994f, 4, 2, "0.99"},
      {0.994f, 3, 2, ".99"},
      {-0.994f, 4, 2, "-.99"},
      {-0.994f, 5, 2, "-0.99"},
      {-0.995f, 4, 2, "****"},  // -0.99500000476... gives -1.00
      {1.0E10f, 15, 1, "  10000000000.0"},
      {0.1f, 12, 10, "0.1000000015"},
  };
  for (const auto& c : fixed) EXPECT_EQ(plat::fmt_f(c.x, c.w, c.d), c.text) << c.x << " F" << c.w << "." << c.d;

  struct ECase {
    float x;
    int w, d, e, p;
    const char* text;
  };
  // The carry in 999.5 turns the digits 9995 into 1000 and raises the exponent from 3 to 4. A
  // wider exponent field is filled with zeros, as in E-020. For 1234.5 with d = 3, p = 2 keeps
  // four digits and meets a tie, while p = -1 keeps only two.
  const ECase expo[] = {
      {0.5f, 10, 3, 2, 0, " 0.500E+00"},     {1.0f, 10, 3, 2, 0, " 0.100E+01"},
      {0.0f, 10, 3, 2, 0, " 0.000E+00"},     {-1.0f, 9, 3, 2, 0, "-.100E+01"},
      {999.5f, 10, 3, 2, 0, " 0.100E+04"},    // a tie carried into the exponent
      {0.00125f, 10, 2, 2, 0, "  0.12E-02"},  // 0.0012499999...
      {0.375f, 10, 1, 2, 0, "   0.4E+00"},    // an exact tie
      {12345.0f, 10, 3, 2, 1, " 1.235E+04"}, {-9.9996f, 10, 3, 2, 1, "-1.000E+01"},
      {0.0f, 9, 2, 2, 1, " 0.00E+00"},       {1.0E-20f, 12, 4, 3, 1, " 1.0000E-020"},
      {1234.5f, 10, 3, 2, 2, " 12.35E+02"},  {1234.5f, 10, 3, 2, -1, " 0.012E+05"},
  };
  for (const auto& c : expo)
    EXPECT_EQ(plat::fmt_e(c.x, c.w, c.d, c.e, c.p), c.text) << c.x << " " << c.p << "PE" << c.w << "." << c.d;

  // 0.09996 and 0.0999 lie on either side of the switch: to three digits the first becomes 0.100
  // and takes the F form, the second stays 0.0999 and takes the E form.
  const WdCase general[] = {
      {0.0f, 10, 3, "  0.00    "},     {0.1f, 10, 3, " 0.100    "},
      {0.09996f, 10, 3, " 0.100    "},  // rounds up into the F range
      {0.0999f, 10, 3, " 0.999E-01"},  {1.0f, 10, 3, "  1.00    "},
      {9.999f, 10, 3, "  10.0    "},   {999.4f, 10, 3, "  999.    "},
      {999.5f, 10, 3, " 0.100E+04"},  // rounds to 1000: E form
      {-12.345f, 10, 3, " -12.3    "}, {12.5f, 10, 2, "   13.    "},
      {0.125f, 10, 2, "  0.13    "},   {1.0E10f, 12, 3, "   0.100E+11"},
  };
  for (const auto& c : general) EXPECT_EQ(plat::fmt_g(c.x, c.w, c.d), c.text) << c.x << " G" << c.w << "." << c.d;
  // With e = 3 five columns are kept blank, which leaves 12 - 5 = 7 for the number.
  EXPECT_EQ(plat::fmt_g(0.5f, 12, 3, 3), "  0.500     ");  // Gw.dEe: e+2 blanks

  struct ICase {
    long long v;
    int w, m;  // m < 0: plain Iw
    const char* text;
  };
  const ICase ints[] = {
      {0, 1, -1, "0"},  {-1, 1, -1, "*"},  {12345, 5, -1, "12345"}, {-12345, 5, -1, "*****"}, {-12345, 6, -1, "-12345"},
      {5, 3, 2, " 05"}, {-5, 3, 2, "-05"}, {-5, 2, 2, "**"},        {0, 2, 0, "  "},          {0, 3, 1, "  0"},
  };
  for (const auto& c : ints)
    EXPECT_EQ(c.m < 0 ? plat::fmt_i(c.v, c.w) : plat::fmt_i(c.v, c.w, c.m), c.text) << c.v << " " << c.w;
}

TEST_F(EditInput, HandWorkedTable) {
  int iv = -99;
  // The sentinel matters here: only a real store turns -99 into the 0 expected next.
  EXPECT_EQ(plat::read_int("  -0  ", iv), 0);
  EXPECT_EQ(iv, 0);
  EXPECT_EQ(plat::read_int("   2147483648 ", iv), 6102);
  // The implied decimals are applied first and the exponent after them: 12345E2 with d = 2 is
  // 123.45 x 100 = 12345.
  check_real_in({
      {"12345", 2, false, 0, 123.45f},
      {"12345E2", 2, false, 0, 12345.0f},  // implied decimals with an exponent
      {"-5", 1, false, 0, -0.5f},
      {"1.0E+5", 0, false, 0, 100000.0f},
      {"  ", 0, false, 0, 0.0f},
      {"1.5 E3", 0, false, 6103, -99.0f},
      {"1.5 E3", 0, true, 0, 1500.0f},
      {".5e-1", 0, false, 0, 0.05f},
      {"1e", 0, false, 6103, -99.0f},
      {"e1", 0, false, 6103, -99.0f},
      {"1-", 0, false, 6103, -99.0f},
      {"5-3", 0, false, 0, 0.005f},
  });
  EXPECT_EQ(plat::nint(1.4999999f), 1);
  // This float is 2**31, one above INT_MAX.
  EXPECT_EQ(plat::nint(2147483648.0f), INT_MAX);
  // The next float below -2**31, as floats of this size are 256 apart.
  EXPECT_EQ(plat::nint(-2147483904.0f), INT_MIN);
  EXPECT_EQ(plat::nint(-1.5f), -2);
}

}  // namespace

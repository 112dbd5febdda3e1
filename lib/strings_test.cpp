#include "lib/strings.hpp"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/platform/run_state.hpp"

namespace {

std::string buf(int n) { return std::string(number_buffer().substr(0, static_cast<std::size_t>(n))); }

using Nonblank = kt::FreshTest;

TEST_F(Nonblank, SearchesTreatNulAsBlank) {
  const std::string nuls(4, '\0');
  EXPECT_EQ(NBLAST("    "), 0);
  EXPECT_EQ(NBLAST(nuls), 0);
  EXPECT_EQ(NBLEN("    "), 1);
  EXPECT_EQ(NBLEN(nuls), 1);
  EXPECT_EQ(NBLEN(""), 1);
  EXPECT_EQ(NBFRST(nuls), 0);
  EXPECT_EQ(NBLAST(std::string("ab\0 ", 4)), 2);
  EXPECT_EQ(NBFRST(std::string("\0 x ", 4)), 3);
  EXPECT_EQ(NBLEN(" a b  "), 4);
}

// NBLAST against a plain loop from the end: every length 0..70 (the steps
// of 32 and of 8 characters and the tails around them), fillers of blanks, NULs and both, and one
// nonblank at each position, including bytes that share bits with a blank.
TEST_F(Nonblank, LastNonblankAgainstAPlainLoop) {
  auto plain = [](const std::string& t) {
    int i = static_cast<int>(t.size());
    while (i > 0 && (t[static_cast<std::size_t>(i - 1)] == ' ' || t[static_cast<std::size_t>(i - 1)] == '\0')) --i;
    return i;
  };
  const char marks[] = {'x', '!', '0', '\x01', '\x21', '\x60', '\x80', '\xa0', '\xff'};
  for (std::size_t len = 0; len <= 70; ++len) {
    for (int filler = 0; filler < 4; ++filler) {
      std::string t(len, ' ');
      for (std::size_t i = 0; i < len; ++i) {
        const bool nul = filler == 1 || (filler == 2 && i % 2 == 0) || (filler == 3 && (i * 7 + len) % 3 == 0);
        t[i] = nul ? '\0' : ' ';
      }
      EXPECT_EQ(NBLAST(t), plain(t)) << len << " " << filler;
      EXPECT_EQ(NBLAST(t), 0);
      for (std::size_t at = 0; at < len; ++at)
        for (char m : marks) {
          std::string u = t;
          u[at] = m;
          EXPECT_EQ(NBLAST(u), plain(u)) << len << " " << filler << " " << at << " " << static_cast<int>(m);
          EXPECT_EQ(NBLAST(u), static_cast<int>(at) + 1);
          u[0] = 'y';  // a second nonblank before it changes nothing
          EXPECT_EQ(NBLAST(u), static_cast<int>(at) + 1);
        }
    }
  }
  // A view into a longer text ends where the view ends.
  const std::string line = "abc     def";
  EXPECT_EQ(NBLAST(std::string_view(line).substr(0, 8)), 3);
  EXPECT_EQ(NBLAST(std::string_view(line).substr(1, 10)), 10);
  EXPECT_EQ(NBLAST(std::string(132, ' ') + "z" + std::string(132, '\0')), 133);
}

TEST_F(Nonblank, Delimited) {
  EXPECT_EQ(NBLDLM("abc % def", '%'), 3);
  EXPECT_EQ(NBLDLM("abc def  ", ' '), 7);  // a blank delimiter: the whole text
  EXPECT_EQ(NBLDLM("%abc", '%'), 0);
  EXPECT_EQ(NBLDLM("   %abc", '%'), 0);
  EXPECT_EQ(NBLDLM("abc", '%'), 3);
  EXPECT_EQ(NBFDLM("  ab", ' '), 0);
  EXPECT_EQ(NBFDLM("a b", ' '), 1);
  EXPECT_EQ(NBFDLM("  ab%c", '%'), 3);
  EXPECT_EQ(NBFDLM("%ab", '%'), 0);
  EXPECT_EQ(NBFDLM("ab", '%'), 1);
}

using Sqzblk = kt::FreshTest;

TEST_F(Sqzblk, Modes) {
  struct Case {
    int mode;
    std::string in, out;
    int len;
  } cases[] = {
      {1, "  a  b  ", "a  b    ", 4},
      {0, "  a  b  ", "a  b    ", 4},
      {2, "  a  b  ", "a b     ", 3},
      {5, "  a  b  ", "a b     ", 3},
      {3, "  a  b  ", "ab      ", 2},
      {1, "ab  ", "ab  ", 2},
      {2, "ab", "ab", 2},
      {2, std::string("a\0\0 b", 5), std::string("a\0b  ", 5), 3},  // the run keeps its NUL
      {3, std::string("a\0 b", 4), "ab  ", 2},
      {1, "      ", "      ", 0},
      {3, std::string("\0\0", 2), std::string("\0\0", 2), 0},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    int n = -1;
    SQZBLK(c.mode, t, n);
    EXPECT_EQ(t, c.out) << c.mode << " [" << c.in << "]";
    EXPECT_EQ(n, c.len) << c.mode << " [" << c.in << "]";
  }
}

TEST_F(Sqzblk, SetblkFillsBlanks) {
  std::string t = "abc";
  SETBLK(t);
  EXPECT_EQ(t, "   ");
}

struct RdCase {
  std::string text;
  int kind;
  int ival;
  float rval;
};

void check_rdreal(const RdCase& c, RdrealVariant v) {
  int iv = 99;
  float rv = 99.0f;
  int k = rdreal_impl(iv, rv, c.text, v);
  EXPECT_EQ(k, c.kind) << "[" << c.text << "]";
  EXPECT_EQ(iv, c.ival) << "[" << c.text << "]";
  EXPECT_EQ(rv, c.rval) << "[" << c.text << "]";
}

using Rdreal = kt::FreshTest;

TEST_F(Rdreal, StandardRules) {
  const RdCase cases[] = {
      {"42", 1, 42, 42.0f},
      {" -3.5", 2, -3, -3.5f},
      {"12", 1, 12, 12.0f},
      {"12.", 2, 12, 12.0f},
      {"1.5E3", 2, 1500, 1500.0f},
      {"1.5D3", 2, 1500, 1500.0f},  // D after a digit is read
      {"1.5q3", 2, 1500, 1500.0f},
      {"1.Q3", 2, 1000, 1000.0f},  // ".Q" is not refused
      {"2.5-1", 2, 0, 0.25f},      // a sign alone starts the exponent
      {"+7", 1, 7, 7.0f},
      {"-0", 1, 0, 0.0f},
      {"abc", 0, 0, 0.0f},
      {"E", 0, 0, 0.0f},
      {"q", 0, 0, 0.0f},
      {".e", 0, 0, 0.0f},
      {".D", 0, 0, 0.0f},
      {"7-", 0, 0, 0.0f},
      {"1.d5", 0, 0, 0.0f},
      {"1.D5", 0, 0, 0.0f},
      {"1.q5", 0, 0, 0.0f},
      {"3.0E10", 2, 0, 3.0E10f},
      {"", 0, 0, 0.0f},
      {"    ", 0, 0, 0.0f},
      {std::string(19, ' ') + "5", 1, 5, 5.0f},
      {std::string(20, ' ') + "5", 0, 0, 0.0f},                 // ends in column 21
      {"12345678901234567890", 2, 0, 12345678901234567890.0f},  // beyond 32 bits: a real
      {"1 2", 0, 0, 0.0f},
      {"1.5 ", 2, 1, 1.5f},
      {std::string("\0 42", 4), 0, 0, 0.0f},  // a NUL inside the field is no digit
      // Cases the rules leave open.
      {"+", 2, 0, 0.0f},
      {".", 2, 0, 0.0f},
      {"+.", 2, 0, 0.0f},
      {"-.", 2, 0, 0.0f},
      {"-", 0, 0, 0.0f},
      {"E5", 0, 0, 0.0f},
      {".E5", 0, 0, 0.0f},
      {"-E5", 0, 0, 0.0f},
      {"+-5", 0, 0, 0.0f},
      {"2147483647", 1, INT_MAX, 2147483647.0f},
      {"-2147483648", 1, INT_MIN, -2147483648.0f},
      {"2147483648", 2, 0, 2147483648.0f},
      {"-2147483649", 2, INT_MIN, -2147483648.0f},
      {"2147483520.", 2, 2147483520, 2147483520.0f},
      {"2147483904.", 2, 0, 2147483904.0f},
      {"1E39", 0, 0, 0.0f},
      {"-3.5E38", 0, 0, 0.0f},
      {"3.4028234E38", 2, 0, std::numeric_limits<float>::max()},
      {"1E-50", 2, 0, 0.0f},
      {"1.4E-45", 2, 0, std::numeric_limits<float>::denorm_min()},
      {"INF", 0, 0, 0.0f},
      {"NAN", 0, 0, 0.0f},
      {"0x10", 0, 0, 0.0f},
      {"1.5E", 0, 0, 0.0f},
      {"1.2.3", 0, 0, 0.0f},
  };
  for (const auto& c : cases) check_rdreal(c, RdrealVariant::Standard);
  // The link-bound RDREAL of this library is the standard one.
  int iv = 0;
  float rv = 0.0f;
  EXPECT_EQ(RDREAL(iv, rv, "."), 2);
}

TEST_F(Rdreal, RevisedRules) {
  const RdCase cases[] = {
      {".", 0, 0, 0.0f},  {"+", 0, 0, 0.0f},       {"x", 0, 0, 0.0f},  {"5", 1, 5, 5.0f},
      {"5.", 2, 5, 5.0f}, {"  .  ", 0, 0, 0.0f},   {"+.", 2, 0, 0.0f}, {".5", 2, 0, 0.5f},
      {"-", 0, 0, 0.0f},  {" -3.5", 2, -3, -3.5f}, {"E5", 0, 0, 0.0f}, {"42", 1, 42, 42.0f},
  };
  for (const auto& c : cases) check_rdreal(c, RdrealVariant::Revised);
}

TEST(Itotxt, Texts) {
  kt::fresh();
  struct Case {
    int v;
    const char* text;
  } cases[] = {{-12345, "-12345"}, {0, "0"}, {7, "7"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
  for (const auto& c : cases) {
    int n = ITOTXT(c.v);
    EXPECT_EQ(buf(n), c.text);
    EXPECT_EQ(number_buffer().substr(static_cast<std::size_t>(n)), std::string(20 - static_cast<std::size_t>(n), ' '));
  }
}

struct RtCase {
  float v;
  int ndig, maxw;
  const char* text;
};

// Each case from program start.
void check_rtotxt(const std::vector<RtCase>& cases) {
  for (const auto& c : cases) {
    kt::fresh();
    int n = RTOTXT(c.v, c.ndig, c.maxw);
    EXPECT_EQ(buf(n), c.text) << c.v << " " << c.ndig << " " << c.maxw;
  }
}

TEST(Rtotxt, Texts) {
  check_rtotxt({
      {3.14159f, 3, 20, "3.14"},
      {12345678.0f, 3, 20, "12345678."},
      {1.0E12f, 3, 20, "1.00E+12"},
      {-2.5f, -2, 20, "-2.50"},
      {3.14159f, 5, 4, "3.14"},
      {3.14159f, 6, 20, "3.14159"},
      {0.5f, 3, 20, "0.50"},  // the 0 before the point counts as a digit
      {0.001234f, 3, 20, "0.0012"},
      {0.5f, 3, 3, "0.5"},
      {0.05f, 3, 5, "0.050"},
      {0.05f, 3, 4, ".050"},  // the "0" goes when the text would not fit
      {-0.05f, 3, 5, "-.050"},
      {-0.05f, 3, 6, "-0.050"},
      {0.125f, -2, 20, "0.13"},  // half away from zero on the exact value
      {2.5f, 0, 20, "3."},
      {-2.5f, 0, 20, "-3."},
      {5.0f, 0, 20, "5."},
      {1.0E12f, 0, 20, "1.E+12"},
      {1.0E12f, -2, 20, "999999995904.00"},
      {3.0E38f, -2, 20, "3.0E+38"},
      {-1.5E-20f, 3, 20, "********************"},  // 21 decimals do not fit in 20 columns
      {1.0E-35f, 3, 20, "0.00"},                   // below 1E-30 counts as one digit
      {-1.0E-35f, 3, 20, "0.00"},                  // and rounds to zero without a sign
      {999.99994f, 4, 20, "1000."},                // log10 rounded to a float first: 4 digits
      {99.96f, 3, 4, "100.0"},
      {123456.0f, 3, 4, "123456."},  // no room in 4: retried in 20
      {123456.0f, 3, 0, "123456."},
      {1234.5678f, 4, 6, "1235."},
      {1.0E12f, 20, 20, "999999995904.000000"},
      {1.0E30f, 20, 20, "1.0000000150475E+30"},
      {std::numeric_limits<float>::quiet_NaN(), 3, 20, "NaN"},
      {std::numeric_limits<float>::infinity(), 3, 20, "Infinity"},
      {-std::numeric_limits<float>::infinity(), 3, 20, "-Infinity"},
  });
}

TEST(Ntotxt, KindsAndBadKind) {
  kt::fresh();
  EXPECT_EQ(buf(NTOTXT(1, -40, 0.0f, 3)), "-40");
  EXPECT_EQ(buf(NTOTXT(2, 0, 3.14159f, 3)), "3.14");
  EXPECT_EQ(buf(NTOTXT(2, 0, 1.0f / 3.0f, 12)), "0.33333334327");  // the whole 20 columns
  auto o = kt::run([] { NTOTXT(3, 1, 1.0f, 3); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.console.find("unable to generate trace-back here."), std::string::npos);
}

struct FldCase {
  int kind;
  int ival;
  float rval;
  int ndig;
  std::string preset;
  bool blank, right;
  std::string out;
  int status;
};

// Each case from program start.
void check_fields(const std::vector<FldCase>& cases) {
  for (const auto& c : cases) {
    kt::fresh();
    std::string t = c.preset;
    int st = -1;
    NUMFLD(c.kind, c.ival, c.rval, c.ndig, t, c.blank, c.right, st);
    EXPECT_EQ(t, c.out) << c.kind << " " << c.ival << " " << c.rval;
    EXPECT_EQ(st, c.status) << c.kind << " " << c.ival << " " << c.rval;
  }
}

TEST(Numfld, Fields) {
  check_fields({
      {1, 7, 0, 0, "00", false, true, "07", 0},
      {1, 7, 0, 0, "ab", false, false, "7b", 0},
      {1, 7, 0, 0, "abc", true, false, "7  ", 0},
      {1, 7, 0, 0, "abc", true, true, "  7", 0},
      {1, 123, 0, 0, "xx", true, false, " *", 1},
      {1, 12, 0, 0, "x", false, false, "*", 1},
      {1, 1234567, 0, 0, "xxxxxx", false, true, " **** ", 1},
      {1, -5, 0, 0, "", true, true, "", 1},
      {2, 0, 1234.5678f, 4, "xxxxxx", true, false, "1235. ", 0},
      {2, 0, 99.96f, 3, "xxxx", true, false, "100.", 1},
      {2, 0, 123456.0f, 3, "xxxx", true, false, " ** ", 1},
      {2, 0, 3.14159f, 5, "xxxx", true, true, "3.14", 1},  // fewer digits than asked
      {2, 0, 0.05f, 3, "xxxx", true, true, ".050", 0},
      {2, 0, -2.5f, -2, "xxxxxxxx", true, true, "   -2.50", 0},
      {3, 1, 1.0f, 3, "keep", true, true, "keep", 2},
      {0, 1, 1.0f, 3, "keep", true, true, "keep", 2},
  });
}

TEST(Numfld, ItxfldAndRtxfldPassOn) {
  kt::fresh();
  std::string t = "00";
  int st = -1;
  ITXFLD(7, t, false, true, st);
  EXPECT_EQ(t, "07");
  EXPECT_EQ(st, 0);
  t = "xxxx";
  RTXFLD(123456.0f, 3, t, true, false, st);
  EXPECT_EQ(t, " ** ");
  EXPECT_EQ(st, 1);
}

using ConversionMemory = kt::FreshTest;

// A repeated conversion returns the remembered text by the reuse rules, even
// where a fresh conversion would differ.
TEST_F(ConversionMemory, ReuseSequence) {
  EXPECT_EQ(buf(RTOTXT(3.14159f, 5, 4)), "3.14");
  // MAXW 20 is at least the remembered length: the 4-column text is reused.
  EXPECT_EQ(buf(RTOTXT(3.14159f, 5, 20)), "3.14");
  // ... and NUMFLD sees the remembered status.
  std::string t(10, 'x');
  int st = -1;
  RTXFLD(3.14159f, 5, t, true, false, st);
  EXPECT_EQ(t, "3.14      ");
  EXPECT_EQ(st, 1);
  // Another digit count, another value: converted afresh.
  EXPECT_EQ(buf(RTOTXT(3.14159f, 6, 20)), "3.14159");
  EXPECT_EQ(buf(RTOTXT(2.71828f, 6, 20)), "2.71828");
  // A narrower MAXW that is not the remembered one converts again.
  EXPECT_EQ(buf(RTOTXT(2.71828f, 6, 3)), "2.7");
  EXPECT_EQ(buf(RTOTXT(2.71828f, 6, 3)), "2.7");
  // An integer conversion in between: the real is converted again.
  EXPECT_EQ(buf(ITOTXT(7)), "7");
  EXPECT_EQ(buf(RTOTXT(7.0f, 3, 20)), "7.00");
  EXPECT_EQ(buf(ITOTXT(7)), "7");
  EXPECT_EQ(buf(ITOTXT(7)), "7");
  // RDREAL uses the buffer and forgets the last conversion.
  int iv = 0;
  float rv = 0.0f;
  EXPECT_EQ(RDREAL(iv, rv, "123456"), 1);
  EXPECT_EQ(buf(ITOTXT(7)), "7");
  EXPECT_EQ(buf(RTOTXT(7.0f, 3, 20)), "7.00");
  EXPECT_EQ(RDREAL(iv, rv, "2.5"), 2);
  EXPECT_EQ(buf(RTOTXT(7.0f, 3, 20)), "7.00");
}

TEST_F(ConversionMemory, ProgramStartHasNoConversion) {
  // An all-zero memory must not pass for a remembered real 0.0.
  EXPECT_EQ(buf(RTOTXT(0.0f, 0, 0)), "0.");
}

// Cases worked out by hand through every step of the conversions.
TEST(Rtotxt, HandWorkedSteps) {
  check_rtotxt({
      {0.0f, 3, 20, "0.00"},
      {1.0E-5f, 3, 20, "0.0000100"},       // NI -4: seven decimals
      {1.0E-5f, 3, 6, ".0000100"},         // too long with its 0
      {9999998976.0f, 3, 20, "1.00E+10"},  // log10 rounds to 10.0 as a float: NI 11
      {1.0E12f, 3, 8, "1.0E+12"},          // exponent form cut to W
      {1.0E12f, 3, 6, "1.00E+12"},         // no room in 6: retried in 20
      {-1.0E25f, -8, 10, "-1.00E+25"},
      {1.0E25f, -3, 20, "1.00E+25"},    // fixed decimals do not fit: exponent form
      {1.0E25f, -8, 20, "1.0000E+25"},  // at most 5 digits there
      {1234567.0f, 0, 20, "1234567."},
      {12345678.0f, 0, 20, "1.E+07"},
      {-0.0004f, -2, 20, "0.00"},
      {-0.004f, 2, 20, "-0.004"},
      {0.0f, 3, 1, "0.00"},
      {5.0f, -2, 3, "5.0"},
      {5.0f, -2, 2, "5."},
      {5.0f, -2, 1, "5.00"},
      {-5.0f, 3, 2, "-5.00"},
      {2.5f, INT_MAX, 20, "2.500000000000000000"},  // as many decimals as 20 columns hold
      {2.5f, INT_MIN, 20, "2.500000000000000000"},
  });
}

TEST(Numfld, HandWorkedFields) {
  check_fields({
      {2, 0, 1.0E-5f, 3, "xxxxxx", true, false, ".00001", 1},
      {2, 0, 1.0E12f, 3, "xxxxxx", true, false, "1.00E+", 1},  // the cut real keeps its point
      {2, 0, 1.0E12f, 3, "xxxxxxxx", true, false, "1.0E+12 ", 0},
      {2, 0, -5.0f, 3, "xx", true, false, " *", 1},
      {2, 0, 0.05f, 3, "xxx", true, true, ".05", 1},
      {2, 0, 5.0f, -2, "xx", false, true, "5.", 1},
      {1, -5, 0, 0, "ab", false, false, "-5", 0},
      {1, -12, 0, 0, "ab", false, false, " *", 1},
      {1, -123, 0, 0, "abc", false, false, " * ", 1},
      {1, 5, 0, 0, "a", false, false, "5", 0},
      {1, 10, 0, 0, "a", false, false, "*", 1},
      {1, 42, 0, 0, "xxxx", false, true, "xx42", 0},
  });
}

TEST_F(Rdreal, HandWorkedTexts) {
  const RdCase standard[] = {
      {"  +5  ", 1, 5, 5.0f},
      {"-1.5e-3", 2, 0, -0.0015f},
      {"- 5", 0, 0, 0.0f},
      {"1.0E10", 2, 0, 1.0E10f},
      {"-2147483648.0", 2, INT_MIN, -2147483648.0f},
      {"2147483648.0", 2, 0, 2147483648.0f},
      {"2147483647.0", 2, 0, 2147483648.0f},  // the nearest float is 2**31
      {"-2147483520.0", 2, -2147483520, -2147483520.0f},
      {".5D3", 2, 500, 500.0f},
      {"1.D3", 0, 0, 0.0f},
      {"123456789012345678901", 0, 0, 0.0f},
      {"1e-46", 2, 0, 0.0f},
      {"5-", 0, 0, 0.0f},
      {"5-3", 2, 0, 0.005f},
      {"-5-", 0, 0, 0.0f},
      {"1-2-", 0, 0, 0.0f},
      {"-0.9", 2, 0, -0.9f},
      {"-7.9", 2, -7, -7.9f},
      {"+.5E1", 2, 5, 5.0f},
      {"1+5", 2, 100000, 100000.0f},
      {std::string(9, ' ') + "5" + std::string(20, ' '), 1, 5, 5.0f},
  };
  for (const auto& c : standard) check_rdreal(c, RdrealVariant::Standard);
  const RdCase revised[] = {
      {"5", 1, 5, 5.0f},
      {" - ", 0, 0, 0.0f},
      {"E", 0, 0, 0.0f},
      {"+5", 1, 5, 5.0f},
      {"-.", 2, 0, 0.0f},
      {"1.", 2, 1, 1.0f},
      {"2147483648", 2, 0, 2147483648.0f},
  };
  for (const auto& c : revised) check_rdreal(c, RdrealVariant::Revised);
}

// RDREAL with its shortcut for words and short integers against the edits
// alone, both rules: the outcome, both values (to the bit) and the number
// buffer left behind, for worked texts around the shortcut's edges and a
// fixed-seed sweep of short texts over the characters that matter.
TEST_F(Rdreal, ShortcutEqualsTheEdits) {
  auto same = [](const std::string& text) {
    for (RdrealVariant v : {RdrealVariant::Standard, RdrealVariant::Revised}) {
      int i1 = 7, i2 = 7;
      float r1 = 7.0f, r2 = 7.0f;
      const int k2 = exact_rdreal(i2, r2, text, v);
      const std::string kept(number_buffer());
      const int k1 = rdreal_impl(i1, r1, text, v);
      EXPECT_EQ(k1, k2) << "[" << text << "]";
      EXPECT_EQ(i1, i2) << "[" << text << "]";
      EXPECT_EQ(std::bit_cast<std::uint32_t>(r1), std::bit_cast<std::uint32_t>(r2)) << "[" << text << "]";
      EXPECT_EQ(number_buffer(), kept) << "[" << text << "]";
    }
  };
  for (const char* t :
       {"0",          "-0",         "+0",        "7",          "-7",         "+",          "-",           "123456789",
        "-123456789", "+123456789", "999999999", "1000000000", "2147483647", "2147483648", "-2147483648", "0000000001",
        "L",          "M",          "Q",         "PHS",        "NOWCHAR",    "E",          "e5",          "E+5",
        "D3",         "d",          "Q1",        "q",          "L1",         "x-",         "Z9",          ".5",
        "5.",         "-.5",        "1e5",       "1E5",        "1-",         "--1",        "+-1",         "1+",
        "12a",        "1 2",        " 12",       "12 ",        "\t1"})
    same(t);
  same(std::string("1\0", 2));
  same(
      std::string("\0"
                  "1",
                  2));
  same(std::string("A\0", 2));
  std::string chars = "0123456789+-.eEdDqQLx ,";
  chars += '\0';
  std::mt19937 rng(25);
  for (int i = 0; i < 200000; ++i) {
    std::string t(rng() % 12, ' ');
    for (char& c : t) c = chars[rng() % chars.size()];
    same(t);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST_F(ConversionMemory, HandWorkedReuse) {
  EXPECT_EQ(buf(RTOTXT(3.14159f, 5, 3)), "3.1");
  EXPECT_EQ(buf(RTOTXT(3.14159f, 5, 2)), "3.");   // 2 is below 3 and not the remembered 3
  EXPECT_EQ(buf(RTOTXT(3.14159f, 5, 20)), "3.");  // 20 is at least 2: reused
  std::string t(10, 'x');
  int st = -1;
  RTXFLD(3.14159f, 5, t, true, false, st);
  EXPECT_EQ(t, "3.        ");
  EXPECT_EQ(st, 1);
  EXPECT_EQ(buf(RTOTXT(3.14159f, 4, 20)), "3.142");
  EXPECT_EQ(buf(ITOTXT(3)), "3");
  EXPECT_EQ(buf(RTOTXT(3.0f, 3, 20)), "3.00");
  int iv = 0;
  float rv = 0.0f;
  EXPECT_EQ(RDREAL(iv, rv, "77"), 1);
  EXPECT_EQ(buf(RTOTXT(3.0f, 3, 20)), "3.00");
}

}  // namespace

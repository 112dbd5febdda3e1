#include "convlib/numtrm.hpp"

#include <vector>

#include "lib/profile.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

struct Case {
  std::string in;
  std::string drop;  // KEEP false
  std::string keep;  // KEEP true
};

// Texts are padded so that the trimmed positions show as blanks.
std::string pad(std::string s, std::size_t n = 0) {
  return s + std::string(std::max<std::size_t>(n, s.size() + 4) - s.size(), ' ');
}

// Each text padded, trimmed with KEEP false and with KEEP true.
void check_both(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    for (bool keep : {false, true}) {
      std::string t = pad(c.in);
      int n = -1;
      NUMTRM(keep, t, n);
      const std::string& want = keep ? c.keep : c.drop;
      EXPECT_EQ(t, pad(want, t.size())) << c.in << " keep=" << keep;
      EXPECT_EQ(n, static_cast<int>(want.size())) << c.in << " keep=" << keep;
    }
  }
}

// From program start, with the converter's library profile.
class ConverterProfile : public kt::FreshTest {
 protected:
  void SetUp() override {
    kt::FreshTest::SetUp();
    install_profile(kConverterProfile);
  }
};
using Numtrm = ConverterProfile;
using Numsqz = ConverterProfile;

TEST_F(Numtrm, TrailingZerosAndExponents) {
  check_both({
      {"1.500", "1.50", "1.50"},
      {"12.0", "12.", "12.0"},
      {"1.000", "1.", "1.0"},
      {"1.0E+00", "1.", "1.0"},
      {"1.5000E+03", "1.5E+03", "1.50E+03"},
      {"-0.50E+1", "-0.5E+1", "-0.50E+1"},
      {"3.14", "3.14", "3.14"},
      {"1.E+05", "1.E+05", "1.E+05"},
      {"2.50e-005", "2.5e-005", "2.50e-005"},
      {"2.50e-0005", "2.50e-0005", "2.50e-0005"},  // four exponent digits: no exponent
      {"2.50D+05", "2.50D+05", "2.50D+05"},        // only E is an exponent letter
      {"2.500E5", "2.500E5", "2.500E5"},           // nor one without a sign
      {"0.0", "0.", "0.0"},
      {"10.00", "10.", "10.0"},
      {"A 1.100", "A 1.10", "A 1.10"},
      // Whole numbers keep their zeros (and their exponents).
      {"100", "100", "100"},
      {"A100", "A100", "A100"},
      {"100E+00", "100E+00", "100E+00"},
      {"1.5 100 2.0", "1.5 100 2.", "1.5 100 2.0"},
      {"X=100,Y=2.00", "X=100,Y=2.", "X=100,Y=2.0"},
      {"no numbers", "no numbers", "no numbers"},
      {"0", "0", "0"},
  });
}

struct Line {
  std::string in, out;
  int len;
};

// Runs the trimmer (KEEP false) over each line.
void check(void (*trim)(bool, std::string&, int&), const std::vector<Line>& cases) {
  for (const auto& c : cases) {
    std::string t = c.in;
    int n = -1;
    trim(false, t, n);
    EXPECT_EQ(t, c.out) << c.in;
    EXPECT_EQ(n, c.len) << c.in;
  }
}

TEST_F(Numtrm, SeveralNumbersAndCommas) {
  check(NUMTRM, {
                    {"7.0 8.00  ", "7.  8.    ", 6},
                    {"2.50E-05,3.000  ", "2.5E-05, 3.     ", 11},
                    {"1.50,2.0", "1.50,2. ", 7},
                    {"1.00 ,2", "1.,   2", 7},
                    {"1.5,,3.0 ", "1.5,,3.  ", 7},  // a comma before a comma stays
                    {"a,", "a,", 2},                // column 1 is never trimmed
                    {"1.0, ", "1.,  ", 3},
                });
}

TEST_F(Numtrm, BlankText) {
  std::string t(6, ' ');
  int n = -1;
  NUMTRM(false, t, n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(t, std::string(6, ' '));
  NUMSQZ(false, t, n);
  EXPECT_EQ(n, 0);
}

TEST_F(Numsqz, SqueezesAfterTrimming) {
  check(NUMSQZ, {
                    {"7.0 8.00  ", "7. 8.     ", 5},
                    {"   2.50E-05,3.000  ", "2.5E-05, 3.        ", 11},
                    {"  1.000   x  ", "1. x         ", 4},
                });
}

// Traced by hand from the right end of each text.
TEST_F(Numtrm, HandTracedTexts) {
  check_both({
      {"1.000E+05", "1.E+05", "1.0E+05"},
      {"-10.0", "-10.", "-10.0"},
      {"X1.50E+00", "X1.5", "X1.50"},
      {"1.50E-10", "1.5E-10", "1.50E-10"},
      {"E+05", "E+05", "E+05"},  // nothing before the letter
      {"1.250", "1.250", "1.250"},
  });
  check(NUMTRM, {
                    {"1.0E+00,2.0", "1.,     2. ", 10},
                    {"1.0,  ,", "1.,   ,", 7},
                    {"0.500,1.250", "0.50, 1.250", 11},
                    {"1.5E+00 2.0E+00", "1.5     2.     ", 10},
                });
  check(NUMSQZ, {{"1.5E+00 2.0E+00", "1.5 2.         ", 6}});
}

}  // namespace

/*
 * Runs FSNEXT, FSNUMX and FSREPL over tables of names and checks their three outcomes: an edited
 * name, a name refused through ERR and left unchanged, and an edit that ends the run. The routines
 * work in place and take the string's length as their room, so most names are padded with blanks
 * and those for the no-room cases are not. Each case begins with a fresh run state and the
 * converter profile.
 */
#include "convlib/fsnext.hpp"

#include <gtest/gtest.h>

#include <string>

#include "lib/profile.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

constexpr std::size_t kLen = 16;

// Gives the name spare room behind it, as in a fixed-length field; the expected names are padded
// alike so that whole strings compare.
std::string padded(std::string s, std::size_t n = kLen) {
  s.resize(n, ' ');
  return s;
}

TEST(Fsnext, AdvancesTheTrailingNumber) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A number that grows takes over the character to its left, as in AS9 to A10, and 999 wraps to
  // 000. In "1+9" only the 9 is read, and the 10 covers "+9", which leaves 110.
  for (const Case& c :
       {Case{"OUT.AS1", "OUT.AS2"}, Case{"OUT.AS9", "OUT.A10"}, Case{"OUT.999", "OUT.000"}, Case{"OUT.ABC", "OUT.AB1"},
        Case{"OUT.", "OUT.001"}, Case{"OUT.A", "OUT.A01"}, Case{"OUT.A99", "OUT.100"}, Case{"OUT.9", "OUT.901"},
        Case{"OUT.1+9", "OUT.110"}, Case{"OUT.A+", "OUT.A+1"}, Case{"OUT.-", "OUT.-01"},
        Case{"C:\\RUN\\OUT.AS1", "C:\\RUN\\OUT.AS2"}, Case{"run/out.v09", "run/out.v10"}}) {
    kt::fresh();
    install_profile(kConverterProfile);
    std::string name = padded(c.in);
    // Starts as the opposite of the expected value, so a routine that never sets it fails the
    // check.
    bool err = true;
    FSNEXT(name, err);
    EXPECT_FALSE(err) << c.in;
    EXPECT_EQ(name, padded(c.out)) << c.in;
  }
}

TEST(Fsnumx, WritesTheNumberIntoTheExtension) {
  struct Case {
    const char* in;
    int n;
    const char* out;
  };
  // The width of the extension is kept: 12 in one place leaves 2, and 5 in three places changes
  // only the last character.
  for (const Case& c : {Case{"DATA.", 7, "DATA.007"}, Case{"DATA.ABC", 1234, "DATA.234"},
                        Case{"DATA.ABC", 5, "DATA.AB5"}, Case{"DATA.AB", 7, "DATA.A7"}, Case{"DATA.X", 5, "DATA.5"},
                        Case{"DATA.X", 12, "DATA.2"}, Case{"DATA.ABC", 1000, "DATA.000"}}) {
    kt::fresh();
    install_profile(kConverterProfile);
    std::string name = padded(c.in);
    bool err = true;
    FSNUMX(name, c.n, err);
    EXPECT_FALSE(err) << c.in << " " << c.n;
    EXPECT_EQ(name, padded(c.out)) << c.in << " " << c.n;
  }
}

TEST(Fsrepl, PutsInAnExtension) {
  struct Case {
    const char* in;
    const char* ext;
    bool force;
    const char* out;
  };
  for (const Case& c : {Case{"DATA.", "SMC", false, "DATA.SMC"}, Case{"DATA.V2", "SMC", false, "DATA.V2"},
                        Case{"DATA.V2", "SMC", true, "DATA.SMC"}, Case{"DATA.V2", "  SMC  ", true, "DATA.SMC"},
                        Case{"DATA.ABC", "X", true, "DATA.X"}, Case{"DATA.", "   ", false, "DATA."},
                        Case{"A/B.", "SMC", false, "A/B.SMC"}}) {
    kt::fresh();
    install_profile(kConverterProfile);
    std::string name = padded(c.in);
    bool err = true;
    FSREPL(name, c.ext, c.force, err);
    EXPECT_FALSE(err) << c.in;
    EXPECT_EQ(name, padded(c.out)) << c.in;
  }
}

TEST(Fsnext, NamesThatDoNotParseAreLeftAlone) {
  for (const char* in : {"DATA", "LONGFILENAME.X", "   ", "*.AS1"}) {
    kt::fresh();
    install_profile(kConverterProfile);
    const std::string orig = padded(in);
    bool err = false;
    // Each routine gets its own copy, so a change made by one cannot hide behind another.
    std::string a = orig, b = orig, c = orig;
    FSNEXT(a, err);
    EXPECT_TRUE(err) << in;
    err = false;
    FSNUMX(b, 3, err);
    EXPECT_TRUE(err) << in;
    err = false;
    FSREPL(c, "SMC", true, err);
    EXPECT_TRUE(err) << in;
    EXPECT_EQ(a, orig);
    EXPECT_EQ(b, orig);
    EXPECT_EQ(c, orig);
  }
}

TEST(Fsnext, EditsThatBreakTheNameEndTheRun) {
  struct Case {
    const char* what;
    std::string name;
    int op;  // 0 FSREPL SMCX forced, 1 FSREPL into no room, 2 FSNEXT no room, 3 FSNUMX no room
  };
  // The unpadded names end where their room ends: "DATA.S" has one place for three letters. In
  // "OUT.A  X" the zeros fill the gap and make "A00X", which no longer parses.
  for (const Case& c :
       {Case{"four-character extension", padded("DATA.V2"), 0}, Case{"no room for the extension", "DATA.S", 1},
        Case{"no room to fill", "OUT.A", 2}, Case{"no room for .000", "DATA.", 3},
        Case{"zeros join the text behind", padded("OUT.A  X"), 2}}) {
    kt::fresh();
    install_profile(kConverterProfile);
    std::string name = c.name;
    bool err;
    // kt::run catches the end of the run, so the status and console text can be checked
    // afterwards.
    auto o = kt::run([&] {
      if (c.op == 0) FSREPL(name, "SMCX", true, err);
      if (c.op == 1) FSREPL(name, "SMC", true, err);
      if (c.op == 2) FSNEXT(name, err);
      if (c.op == 3) FSNUMX(name, 1, err);
    });
    EXPECT_TRUE(o.ended) << c.what;
    EXPECT_EQ(o.status, 2) << c.what;
    EXPECT_NE(o.console.find("*** WOE: abnormal end."), std::string::npos) << c.what;
  }
}

}  // namespace

/*
 * Checks the name conversions and the source-line rules one call at a time, through tables of
 * input and expected output. The line rules expect blank-padded lines and the name conversions
 * fill OUT to its full size, so inputs are padded first where needed and results are trimmed
 * before they are compared. Separate tests cover what the tables cannot show: a short OUT, lines
 * longer than 132 characters and NULs in the text.
 */
#include "splitter/vmsconv.hpp"

#include <gtest/gtest.h>

#include <string>

#include "splitter/textutil.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// Cuts trailing NULs as well as blanks, since NBLAST counts both as blank; an all-blank string
// becomes empty.
std::string trim(const std::string& s) { return s.substr(0, static_cast<std::size_t>(px::NBLAST(s))); }

// Fills up to the 132 characters the line rules ask for; a longer line is left uncut.
std::string padded(std::string s) {
  if (s.size() < 132) s.resize(132, ' ');
  return s;
}

struct NameCase {
  const char* in;
  const char* out;
  bool changed;
  int status;
};

using NameConversion = kt::FreshTest;

// In DATA.FOR;3 the text after the dot, "FOR;3", is cut to "FOR", and that difference alone sets
// CHANGED. SYS$LIB(DEFS) gets status 1, not 2, because its "$" at 4 comes before the "(" at 8.
TEST_F(NameConversion, VaxToPc) {
  const NameCase cases[] = {
      {"PROGRAM.COM", "PROGRAM.VXC", true, 0},
      {"VERYLONGNAME.FOR", "VERYLONG.FOR", true, 0},
      {"DATA.FOR;3", "DATA.FOR", true, 0},
      {"DATA.FOR", "DATA.FOR", false, 0},
      {"README", "README", false, 1},
      {"LIB(MOD$X)", "LIB(MOD$X)", false, 2},
      {"SYS$LIB(DEFS)", "SYS$LIB(DEFS)", false, 1},
      {"A$B)", "A$B)", false, 2},  // no "(" counts as position 0
      {"LIB(MOD)", "LIB(MOD)", false, 1},
      {"X.BAT", "X.VXB", true, 0},
      {"X.LNK", "X.VXL", true, 0},
      {"X.MAK", "X.VXM", true, 0},
      {"X.OUT", "X.VXO", true, 0},
      {"X.WRK", "X.VXW", true, 0},
      {"X.INC", "X.INC", false, 0},
      {"x.com", "x.com", false, 0},  // the table holds capitals only
      {"A.FORTRAN", "A.FOR", true, 0},
      {"A.", "A.", false, 0},
      {"VERYLONGNAME.COM;2", "VERYLONG.VXC", true, 0},
      {"EIGHTCHR.TXT", "EIGHTCHR.TXT", false, 0},
      {"NINECHARS.TXT", "NINECHAR.TXT", true, 0},
  };
  for (const auto& c : cases) {
    // The "?" fill would survive the trim, so this also proves that VX2PC blanks the rest of OUT.
    std::string out(132, '?');
    bool changed = !c.changed;
    int status = -1;
    VX2PC(out, c.in, changed, status);
    EXPECT_EQ(trim(out), c.out) << c.in;
    EXPECT_EQ(out.size(), 132u) << c.in;
    EXPECT_EQ(changed, c.changed) << c.in;
    EXPECT_EQ(status, c.status) << c.in;
  }
}

// Towards VAX/VMS the part before the dot keeps its length, and a name without a dot gives status
// 1 whatever its form.
TEST_F(NameConversion, PcToVax) {
  const NameCase cases[] = {
      {"MAKEFILE.MAK", "MAKEFILE.PCM", true, 0},
      {"A.INC", "A.PCI", true, 0},
      {"README", "README", false, 1},
      {"LIB(MOD$X)", "LIB(MOD$X)", false, 1},  // no text-library test this way
      {"X.BAT", "X.PCB", true, 0},
      {"X.OUT", "X.PCO", true, 0},
      {"X.WRK", "X.PCW", true, 0},
      {"X.COM", "X.COM", false, 0},
      {"VERYLONGNAME.BAT", "VERYLONGNAME.PCB", true, 0},  // never shortened
      {"DATA.FOR;3", "DATA.FOR", true, 0},
  };
  for (const auto& c : cases) {
    std::string out(132, ' ');
    bool changed = false;
    int status = -1;
    PC2VX(out, c.in, changed, status);
    EXPECT_EQ(trim(out), c.out) << c.in;
    EXPECT_EQ(changed, c.changed) << c.in;
    EXPECT_EQ(status, c.status) << c.in;
  }
}

// The dot, at position 8, lies beyond the five characters of OUT. The extension is still looked up
// from IN, so COM turning into VXC sets CHANGED although it does not show in OUT.
TEST_F(NameConversion, OutTakesItsOwnLength) {
  std::string out(5, ' ');
  bool changed = false;
  int status = 0;
  VX2PC(out, "PROGRAM.COM", changed, status);
  EXPECT_EQ(out, "PROGR");
  EXPECT_TRUE(changed);
}

struct LineCase {
  const char* in;
  const char* out;
};

using SourceLines = kt::FreshTest;

// With SAVE in column 7 the new head covers exactly positions 1 to 11 and the rest keeps its
// column. In column 9 the head is padded to 13, hence the three blanks before "A, B". An "="
// anywhere after the word blocks the rule.
TEST_F(SourceLines, SaveRule) {
  const LineCase cases[] = {
      {"      SAVE /BLK/", "c ### save /BLK/"},
      {"      save /BLK/", "c ### save /BLK/"},
      {"      SAVE", "c ### save"},
      {"        SAVE A, B", "c ### save   A, B"},
      {"      SAVE = 3", "      SAVE = 3"},
      {"      SAVE X, Y = 3", "      SAVE X, Y = 3"},
      {"      Save /BLK/", "      Save /BLK/"},
      {"     SAVE /BLK/", "     SAVE /BLK/"},
      {"      SAVEX = 1", "      SAVEX = 1"},
      {"      X = 1", "      X = 1"},
  };
  for (const auto& c : cases) {
    std::string line = padded(c.in);
    save_rule(line);
    EXPECT_EQ(trim(line), c.out) << c.in;
    EXPECT_EQ(line.size(), 132u);
  }
}

// SAVE fills positions 197 to 200, so the blank that must follow it is taken from beyond the end.
// The head is then cut to 200 characters, not 201, which keeps the line's length.
TEST_F(SourceLines, SaveRuleAtTheEndOfALongLine) {
  std::string line(200, ' ');
  line.replace(196, 4, "SAVE");
  save_rule(line);
  std::string want = "c ### save ";
  want.resize(200, ' ');
  EXPECT_EQ(line, want);
}

// The first 11 characters must match, in either case, blank after "save" included; the bare "c ###
// save" passes only because padding supplies that blank.
TEST_F(SourceLines, SaveRestoringRule) {
  const LineCase cases[] = {
      {"c ### save /BLK/", "      save /BLK/"},
      {"C ### SAVE /BLK/", "      save /BLK/"},
      {"c ### save", "      save"},
      {"c ###save /BLK/", "c ###save /BLK/"},
      {"c ## save /BLK/", "c ## save /BLK/"},
      {"c    save /BLK/", "c    save /BLK/"},
  };
  for (const auto& c : cases) {
    std::string line = padded(c.in);
    save_restore_rule(line);
    EXPECT_EQ(trim(line), c.out) << c.in;
  }
}

// When ok is false, out is not compared and stays empty.
struct IncludeCase {
  const char* in;
  bool keepcmt;
  bool ok;
  const char* out;
};

// In the LONGFILENAME line the "!" stands at 36 and the opening quote at 15, so the new name, its
// quote and blanks fill 20 positions and the comment keeps its column. In "see a/b" the slash lies
// after the closing quote, which is the format error.
TEST_F(SourceLines, IncludeRule) {
  const IncludeCase cases[] = {
      {"      INCLUDE 'DEFS.COM'", true, true, "      INCLUDE 'DEFS.VXC'"},
      {"      include 'DEFS.FOR/LIST'", true, true, "      include 'DEFS.FOR'"},
      {"      INCLUDE 'FORLIB(SYS$DEFS)'", true, true, "      INCLUDE 'FORLIB(SYS$DEFS)'"},
      {"      INCLUDE 'FORLIB(SYS$DEFS)/LIST'", true, true, "      INCLUDE 'FORLIB(SYS$DEFS)'"},
      {"      INCLUDE 'NODOT'", true, false, ""},
      {"      INCLUDE 'LONGFILENAME.INC'   ! comment", true, true, "      INCLUDE 'LONGFILE.INC'       ! comment"},
      {"      INCLUDE 'DEFS.COM'   ! common", true, true, "      INCLUDE 'DEFS.VXC'   ! common"},
      // Without KEEPCMT the closing position is the line's end: a line with
      // a comment does not end with a quote and stays as it is.
      {"      INCLUDE 'DEFS.COM'   ! common", false, true, "      INCLUDE 'DEFS.COM'   ! common"},
      {"      INCLUDE 'DEFS.COM'", false, true, "      INCLUDE 'DEFS.VXC'"},
      {"      INCLUDE 'A.INC'  ! see a/b", true, false, ""},
      {"      INCLUDE 'DEFS.COM' junk", true, true, "      INCLUDE 'DEFS.COM' junk"},
      {"      INCLUDE DEFS", true, true, "      INCLUDE DEFS"},
      {"     INCLUDE 'DEFS.COM'", true, true, "     INCLUDE 'DEFS.COM'"},
      {"      X = 1 ! INCLUDE 'DEFS.COM'", true, true, "      X = 1 ! INCLUDE 'DEFS.COM'"},
      {"      INCLUDE 'SYS$LIB(DEFS)'", true, false, ""},
      {"      INCLUDE ''", true, false, ""},
      {"      INCLUDE '", true, false, ""},
      {"      INCLUDE '   '", true, false, ""},
      // The lower-case form is looked for first: here it is in the comment.
      {"      INCLUDE 'DEFS.COM' ! include", true, true, "      INCLUDE 'DEFS.COM' ! include"},
      // A "!" inside the quotes right after the keyword: the whole line counts.
      {"      INCLUDE '!.COM'", true, true, "      INCLUDE '!.VXC'"},
      {"      include 'defs.com'", true, true, "      include 'defs.com'"},
  };
  for (const auto& c : cases) {
    std::string line = padded(c.in);
    bool ok = include_rule(line, c.keepcmt);
    EXPECT_EQ(ok, c.ok) << c.in;
    // A refused line may already have lost its qualifier, so its text is compared only after
    // success.
    if (ok) {
      EXPECT_EQ(trim(line), c.out) << c.in;
    }
  }
}

// Without a "!" the new name is padded to the line's end: 285 characters from position 16 on,
// which overwrites the old tail and keeps the length at 300.
TEST_F(SourceLines, IncludeRewriteFillsTheWholeLongLine) {
  std::string line = "      INCLUDE 'VERYLONGNAME.COM;2'";
  line.resize(300, ' ');
  line[299] = ' ';
  ASSERT_TRUE(include_rule(line, true));
  EXPECT_EQ(line.size(), 300u);
  EXPECT_EQ(trim(line), "      INCLUDE 'VERYLONG.VXC'");
}

using TextUtilities = kt::FreshTest;

// The explicit lengths carry the NULs into the strings; a bare literal would stop at the first
// one. The "{" directly follows "z" in ASCII and tests the upper edge of UCASE's range.
TEST_F(TextUtilities, NonBlankPositionsCountNulAsBlank) {
  EXPECT_EQ(px::NBLAST(std::string("AB \0 ", 5)), 2);
  EXPECT_EQ(px::NBFRST(std::string("\0 C", 3)), 3);
  EXPECT_EQ(px::NBLAST("   "), 0);
  EXPECT_EQ(px::NBFRST(""), 0);
  std::string t = "abz{AZ0";
  px::UCASE(t);
  EXPECT_EQ(t, "ABZ{AZ0");
}

}  // namespace

/*
 * Runs small plots through the KPS driver, mostly by way of the plotting layer's calls, and
 * compares the lines that reach the file with expected ones. A test starts plotting, issues its
 * calls, then ends plotting and the run, and only then reads the file back from the test's own
 * folder. The header, prolog and trailer are stripped by fixed line counts, so most expectations
 * list just the body. The fixture copies files as they are read and hands the copies to
 * Ghostscript when the test is over. Tests that need several plots call SetUp again between them,
 * because the driver's state lasts for a whole run.
 */
#include "psdriver/kpsplots.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltrec.hpp"
#include "tests/support/platform/ghostscript.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// The one driver object that every test installs. Its state belongs to the module, so a new object
// would not give a fresh start; SetUp has to.
KpsDriver kps;

constexpr const char* kFile = "K.KPS";
// Lines up to and including the first PAGEPREP. The trailer count starts after the last "
// showpage", so a plot that draws nothing has 72 + 1 + 9 = 82 lines. Both numbers must follow a
// change in the prolog or trailer.
constexpr int kHeaderLines = 72;
constexpr int kTrailerLines = 9;

// Cuts a text at its newlines. A newline at the very end adds no empty last element, so the
// element count equals the number of lines.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// Fixture that gives a test a folder, a freshly installed driver and a fixed clock, and collects
// the files it reads.
class Kps : public kt::FreshTest {
 protected:
  // Also called from inside tests to begin another run. The base set-up comes first and the driver
  // and clock after it; the clock is fixed because the header holds the creation time and is
  // compared with a stored file.
  void SetUp() override {
    kt::FreshTest::SetUp();
    install_driver(kps);
    plat::set_clock([] { return plat::DateTime{1995, 1, 5, 14, 5, 9, 33}; });
  }

  // Landscape is the default since plot coordinates then come out unchanged as device coordinates,
  // which lets the tests write the same numbers on both sides.
  void start(bool landscape = true, const std::string& name = kFile) { PLTBEG(landscape, 0, 6, 0, 0, name); }

  // Ends plotting and the run; returns the file, which Ghostscript checks.
  std::string finish(const std::string& name = kFile) {
    // Plotting must end before the run does: this step writes the last " showpage" and the trailer
    // that body() and trailer() count on.
    PLTEND();
    return end_run(name);
  }

  // Ends the run without ending plotting, for tests of what happens when PLTEND is left out. The
  // file is read only after ENDRUN, which completes it and gives it its name.
  std::string end_run(const std::string& name = kFile) {
    kt::Outcome o = kt::run([] { ENDRUN(); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 0);
    return keep(name);
  }

  // The file as it stands; a copy is kept for Ghostscript, since a test that
  // starts again in the same folder writes the file anew.
  std::string keep(const std::string& name = kFile) {
    const std::string text = dir.read(name);
    // The number of copies so far makes the name unique: GS0.KPS, then GS1.KPS, and so on.
    const std::string copy = "GS" + std::to_string(files.size()) + ".KPS";
    dir.write(copy, text);
    files.push_back(dir.file(copy));
    return text;
  }

  // The body lines between the prolog and the trailer.
  static std::vector<std::string> body(const std::string& file) {
    std::vector<std::string> l = split(file);
    // A file too short to hold header and trailer comes back whole, because the two iterators
    // would otherwise cross; the failing comparison then shows everything that was written.
    if (l.size() < static_cast<std::size_t>(kHeaderLines + kTrailerLines)) return l;
    return {l.begin() + kHeaderLines, l.end() - kTrailerLines};
  }

  // Needs a file of at least nine lines. Element 7 is the "%%Pages:" line and element 8 the
  // "%%DocumentFonts:" line.
  static std::vector<std::string> trailer(const std::string& file) {
    std::vector<std::string> l = split(file);
    return {l.end() - kTrailerLines, l.end()};
  }

  // Runs while the folder still exists, since the fixture's members are destroyed only after it.
  void TearDown() override {
    for (const std::string& f : files) EXPECT_GS_CLEAN(f);
  }

  kt::TempDir dir;
  // Full paths of the copies. A repeated SetUp does not clear the list, so the plots of all cases
  // of a looping test are checked.
  std::vector<std::string> files;
};

// Writes a text through the layer with its full length as the count, so trailing blanks and
// control characters are passed on too. The text must not be empty: a count of 0 ends the run.
// Height 0 selects the default, which appears as size 15 in landscape.
void text(float x, float y, const std::string& t, float angle = 0.0f, bool center = false, float h = 0.0f) {
  CYMBL2(x, y, h, t, angle, static_cast<int>(t.size()), 0, 0, center);
}

using Body = std::vector<std::string>;

TEST_F(Kps, RunThatDrawsNothingMatchesTheGoldenFile) {
  start(true, "EMPTY.KPS");
  const std::string got = finish("EMPTY.KPS");
  EXPECT_EQ(got, kt::slurp(std::string(KESTR_TESTDATA_DIR) + "/empty.kps"));
}

TEST_F(Kps, InquiryAndNames) {
  // The starting values differ from the expected ones, so an argument the driver fails to set is
  // noticed.
  int idev = 0, luntop = -1;
  float xmax = -12345.0f, ymax = -12345.0f;
  DVINQ(idev, luntop, xmax, ymax);
  EXPECT_EQ(idev, 10);
  EXPECT_EQ(luntop, 0);
  EXPECT_EQ(xmax, 3150.0f);
  EXPECT_EQ(ymax, 2400.0f);

  std::string reply(8, 'x');
  DVGETF(reply);
  EXPECT_EQ(reply, std::string(8, ' '));  // no file open yet

  start();
  // The reply keeps the length the caller gave it: 300 characters are padded with blanks after the
  // path, and 5 characters receive just the start of it.
  std::string full(300, 'x');
  DVGETF(full);
  const std::string path = plat::unit_name(pool_unit(1));
  EXPECT_EQ(path.substr(path.size() - 6), "/K.KPS");
  EXPECT_EQ(full, path + std::string(300 - path.size(), ' '));
  std::string cut(5, 'x');
  DVGETF(cut);
  EXPECT_EQ(cut, path.substr(0, 5));
  finish();
}

TEST_F(Kps, BlankNameOpensPlotsKps) {
  // Goes to the driver calls directly, without PLTBEG, so that the blank name reaches DVINIT as it
  // is.
  DVSETF("   ");
  DVINIT(0.0f, "", 2);
  const std::string got = end_run("plots.kps");
  EXPECT_EQ(split(got).at(1), "%%Title: plots.kps");
}

TEST_F(Kps, ExistingLongerFileIsReplacedWhole) {
  // The old content is far longer than the new file and made of a letter the new one does not
  // contain, so any leftover shows up in the search for "z".
  dir.write("OLD.KPS", std::string(20000, 'z') + "\n");
  start(true, "OLD.KPS");
  const std::string got = finish("OLD.KPS");
  EXPECT_EQ(got.find('z'), std::string::npos);
  EXPECT_EQ(split(got).size(), 82u);
}

TEST_F(Kps, FileThatCannotBeOpenedEndsTheRun) {
  // A missing folder, a name that cannot be a data file, and a name cut in
  // the message.
  const std::string long_name = "NO_SUCH_DIR/" + std::string(120, 'a') + ".KPS";
  for (const std::string& name :
       {std::string("NO_SUCH_DIR/X.KPS"), std::string("NOPOINT"), std::string("PLOT.EXE"), long_name}) {
    SCOPED_TRACE(name);
    SetUp();
    kt::Outcome o = kt::run([&] { start(true, name); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    // A search from position 0 backwards tests for a prefix, leaving the rest of the console text
    // open. The long name has 12 + 120 + 4 = 136 characters, of which the message shows 111.
    EXPECT_EQ(o.console.rfind("\n*** cannot open: " + name.substr(0, 111) + "\n\n\n*** WOE: abnormal end.", 0), 0u)
        << o.console;
    EXPECT_FALSE(dir.exists(name));
  }
}

// A new point replaces the pending end point when the pending one lies on the line from the last
// written point to the new one, its ordinate truncated to whole dots. For (10, 5) then (20, 11):
// 10 x 11 / 20 = 5.5, cut to 5, so they merge. With (10, 6) the same 5 does not match and the bend
// is written. A run that turns back is never merged, or its far end would be lost.
TEST_F(Kps, PathMerging) {
  // One DVPLOT call in dots; pen 3 moves and pen 2 draws.
  struct Move {
    float x, y;
    int pen;
  };
  struct Case {
    const char* what;
    std::vector<Move> moves;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"straight run then a turn",
       {{0, 0, 3}, {100, 0, 2}, {200, 0, 2}, {300, 0, 2}, {300, 100, 2}},
       "0 0 M 300 0 L 300 100 Q"},
      {"out and back", {{0, 0, 3}, {100, 0, 2}, {50, 0, 2}}, "0 0 M 100 0 L 50 0 Q"},
      {"vertical out and back", {{0, 0, 3}, {0, 100, 2}, {0, 200, 2}, {0, 150, 2}}, "0 0 M 0 200 L 0 150 Q"},
      {"leftwards run", {{300, 7, 3}, {200, 7, 2}, {100, 7, 2}}, "300 7 M 100 7 Q"},
      {"slope", {{0, 0, 3}, {10, 5, 2}, {20, 10, 2}}, "0 0 M 20 10 Q"},
      {"slope, truncated ordinate", {{0, 0, 3}, {10, 5, 2}, {20, 11, 2}}, "0 0 M 20 11 Q"},
      {"slope that bends", {{0, 0, 3}, {10, 6, 2}, {20, 11, 2}}, "0 0 M 10 6 L 20 11 Q"},
      {"slope backwards in x", {{0, 0, 3}, {10, 5, 2}, {5, 10, 2}}, "0 0 M 10 5 L 5 10 Q"},
      // Single precision: 7 x (62/14) is 30.9999981 in floats, so no merge.
      {"single precision, below", {{0, 0, 3}, {7, 31, 2}, {14, 62, 2}}, "0 0 M 7 31 L 14 62 Q"},
      // ... and 7 x (122/14) is 61 in floats (60.99... in doubles): a merge.
      {"single precision, exact", {{0, 0, 3}, {7, 61, 2}, {14, 122, 2}}, "0 0 M 14 122 Q"},
      {"repeated points", {{0, 0, 3}, {40, 40, 2}, {40, 40, 2}, {80, 80, 2}}, "0 0 M 80 80 Q"},
      {"points round to dots", {{0.4f, -0.4f, 3}, {10.5f, 0, 2}, {20.49f, 0.2f, 2}}, "0 0 M 20 0 Q"},
      {"move and draws to the same point", {{5, 5, 3}, {5, 5, 2}, {5, 5, 2}}, "5 5 M"},
      {"move only", {{5, 5, 3}}, "5 5 M"},
      {"draw without a move starts at the origin", {{10, 10, 2}}, "0 0 M 10 10 Q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh path state. The last one expects a draw without a move to start at
    // the origin, not at the (5, 5) where the case before it stopped.
    SetUp();
    start();
    for (const Move& m : c.moves) DVPLOT(m.x, m.y, m.pen);
    const std::string got = finish();
    EXPECT_EQ(body(got), (Body{c.line, " showpage"}));
  }
}

TEST_F(Kps, PenCodesOtherThanTheFourDoNothing) {
  start();
  DVPLOT(0, 0, 3);
  // Codes 1 and 0 must leave the path state alone. Had (50, 50) been taken up, the line from (0,
  // 0) to (100, 0) would bend there.
  DVPLOT(50, 50, 1);
  DVPLOT(50, 50, 0);
  DVPLOT(100, 0, 2);
  EXPECT_EQ(body(finish()), (Body{"0 0 M 100 0 Q", " showpage"}));
}

TEST_F(Kps, SixCommandsToAPathLine) {
  start();
  DVPLOT(0, 0, 3);
  // The ordinate alternates between 10 and 0 so that no two segments merge. One move and seven
  // draws give eight commands: six on the first line, two on the second.
  for (int i = 1; i <= 7; ++i) DVPLOT(static_cast<float>(10 * i), static_cast<float>(i % 2 == 0 ? 0 : 10), 2);
  EXPECT_EQ(body(finish()), (Body{"0 0 M 10 10 L 20 0 L 30 10 L 40 0 L 50 10 L", "60 0 L 70 10 Q", " showpage"}));
}

// Every command of the file's path lines, in order.
std::vector<std::string> commands(const Body& b) {
  std::vector<std::string> out;
  for (const std::string& l : b) {
    // Skips the lines that are not path commands: those that begin with a blank (showpage, pen
    // widths), comments, definitions and texts. What is left is read as groups of X, Y and letter.
    if (l.empty() || l[0] == ' ' || l[0] == '%' || l[0] == '/' || l[0] == '(') continue;
    std::istringstream in(l);
    std::string x, y, c;
    while (in >> x >> y >> c) out.push_back(c);
  }
  return out;
}

TEST_F(Kps, LongPathIsStrokedEveryThousandSegments) {
  start();
  DVPLOT(0, 0, 3);
  for (int i = 1; i <= 2500; ++i) DVPLOT(static_cast<float>(i), static_cast<float>(i % 2 == 0 ? 0 : 10), 2);
  const std::vector<std::string> cmds = commands(body(finish()));
  ASSERT_EQ(cmds.size(), 2501u);
  EXPECT_EQ(cmds[0], "M");
  for (std::size_t k = 1; k <= 2500; ++k) {
    // The move counts towards the limit: with it at index 0, the thousandth command is segment
    // 999, and the next stroke falls 1000 commands later, at 1999. Segment 2500 is the ordinary
    // end of the path.
    const bool q = k == 999 || k == 1999 || k == 2500;
    EXPECT_EQ(cmds[k], q ? "Q" : "L") << "segment " << k;
  }
}

// Each text is followed by a move to its own position, and a blank text leaves nothing but that
// move. The size line comes once, as the height does not change.
TEST_F(Kps, TextsAndEscapes) {
  start();
  text(1500, 2300, "Station 12", 0.0f, true);
  text(100, 200, "a(b)c\\d");
  text(100, 200, "   ");
  EXPECT_EQ(body(finish()), (Body{"/NOWSIZE  15 def   NOWCHAR", "(Station 12) 1500 2300 PCHS", "1500 2300 M",
                                  "(a\\(b\\)c\\\\d) 100 200 PHS", "100 200 M", "100 200 M", " showpage"}));
}

// There is room for 114 columns between the parentheses, and an escaped character takes two of
// them. 112 letters and a "(" need 112 + 2 = 114 and fit; 113 letters and a "(" need 115 and are
// cut. A cut text ends in "|": "((" at the front uses four columns, which leaves 109 letters and
// the bar.
TEST_F(Kps, LongTextsAreCutAfter113Characters) {
  auto chars = [](int n) {
    std::string s;
    // The running alphabet makes a cut one character off visible, which a repeated single letter
    // would not.
    for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
  };
  struct Case {
    std::string text;
    std::string written;  // between "(" and ")"
  };
  const std::string t113 = chars(113);
  const std::vector<Case> cases = {
      {chars(120), t113 + "|"},
      {chars(114), chars(114)},
      {chars(115), t113 + "|"},
      {"((" + chars(112), "\\(\\(" + chars(109) + "|"},
      {chars(112) + "(", chars(112) + "\\("},
      {chars(113) + "(", t113 + "|"},
      {chars(200), t113 + "|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    SetUp();
    start();
    text(10, 20, c.text);
    const Body b = body(finish());
    // Size line, text, move and showpage, so the text is element 1.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[1], "(" + c.written + ") 10 20 PHS");
  }
}

// The size is the height times 0.36, rounded, plus 1. For 2775 that gives 999 + 1 = 1000, one more
// than three digits can hold, hence the fallback to 144.
TEST_F(Kps, SizeLinesComeWithAChangeOfHeight) {
  start();
  text(10, 20, "A", 0.0f, false, 39.0f);    // NINT(14.04) + 1
  text(10, 20, "B", 0.0f, false, 39.0f);    // same height: no line
  text(10, 20, "C", 0.0f, false, 21.0f);    // NINT(7.56) + 1
  text(10, 20, "D", 0.0f, false, 2773.0f);  // NINT(998.28) + 1 = 999
  text(10, 20, "E", 0.0f, false, 2775.0f);  // 1000 or more: 144
  text(10, 20, "  ", 0.0f, false, 21.0f);   // a blank text still gets its size line
  EXPECT_EQ(body(finish()),
            (Body{"/NOWSIZE  15 def   NOWCHAR", "(A) 10 20 PHS", "10 20 M", "(B) 10 20 PHS", "10 20 M",
                  "/NOWSIZE   9 def   NOWCHAR", "(C) 10 20 PHS", "10 20 M", "/NOWSIZE 999 def   NOWCHAR",
                  "(D) 10 20 PHS", "10 20 M", "/NOWSIZE 144 def   NOWCHAR", "(E) 10 20 PHS", "10 20 M",
                  "/NOWSIZE   9 def   NOWCHAR", "10 20 M", " showpage"}));
}

TEST_F(Kps, AngleLines) {
  start();
  text(100, 200, "Tilted  two  blanks", 45.0f);
  text(100, 200, "flat", 0.0f);
  text(100, 200, "again", 45.0f);
  text(100, 200, "near", 45.0009f);
  text(100, 200, "up", 90.0f, true);
  text(100, 200, " ", -30.0f);
  EXPECT_EQ(body(finish()),
            (Body{"/NOWSIZE  15 def   NOWCHAR", "/NOWANGLE 45.00 def", "(Tilted two blanks) 100 200 PRS", "100 200 M",
                  "(flat) 100 200 PHS", "100 200 M", "(again) 100 200 PRS", "100 200 M", "(near) 100 200 PRS",
                  "100 200 M", "/NOWANGLE 90.00 def", "(up) 100 200 PCRS", "100 200 M", "/NOWANGLE -30.00 def",
                  "100 200 M", " showpage"}));
}

TEST_F(Kps, ControlCharactersInTextsBecomeBlanks) {
  start();
  // The literal is split before the "C" because a hexadecimal escape would swallow it as a further
  // digit. The newline at the end turns into a trailing blank, which is dropped.
  text(1, 2, std::string("A\tB\x7f") + "C\n");
  text(1, 2, std::string("\x01\x02\x1f", 3));
  // The length is given explicitly, since a string built from the pointer alone would stop at the
  // leading zero byte. The blank that replaces it is kept, unlike one at the end.
  text(1, 2, std::string("\0Z", 2));
  EXPECT_EQ(body(finish()), (Body{"/NOWSIZE  15 def   NOWCHAR", "(A B C) 1 2 PHS", "1 2 M", "1 2 M", "( Z) 1 2 PHS",
                                  "1 2 M", " showpage"}));
}

TEST_F(Kps, LongNameIsOpenedWholeAndCutInTheTitle) {
  const std::string name = std::string(150, 'n') + ".KPS";
  start(true, name);
  // Reading back under the full 154-character name shows that only the title is shortened.
  const std::string got = finish(name);
  EXPECT_EQ(split(got).at(1), "%%Title: " + name.substr(0, 132));
}

TEST_F(Kps, ControlCharactersInTheTitleBecomeBlanks) {
  const std::string name = "T\x01\x02X.KPS";
  start(true, name);
  const std::string got = finish(name);
  EXPECT_EQ(split(got).at(1), "%%Title: T  X.KPS");
}

// Numbers are normally set in fixed-width fields, whose leading blanks separate the tokens. A
// number that fills or exceeds its field has none left, so these values check that a separator is
// still written and that no digit is lost.
TEST_F(Kps, WideNumbersNeverJoinTheTokenBefore) {
  start();
  DVPLOT(123456.0f, -1234.0f, 3);
  DVPLOT(-12345.0f, 99999.0f, 2);
  DVPLOT(-1234.0f, -1234.0f, 2);
  text(-1234.0f, 123456.0f, "w", -100.0f);
  text(1.0f, 2.0f, "v", 12345.67f);
  text(1.0f, 2.0f, "u", -99.99f);
  NEWPEN(1000);
  NEWPEN(-12);
  EXPECT_EQ(body(finish()),
            (Body{"123456 -1234 M -12345 99999 L -1234 -1234 Q", "/NOWSIZE  15 def   NOWCHAR", "/NOWANGLE -100.00 def",
                  "(w) -1234 123456 PRS", "-1234 123456 M", "/NOWANGLE 12345.67 def", "(v) 1 2 PRS", "1 2 M",
                  "/NOWANGLE -99.99 def", "(u) 1 2 PRS", "1 2 M", "1000 NEWPEN", "-12 NEWPEN", " showpage"}));
}

// The path lines as the line manager wrote them before it kept its line
// squeezed and its digits came from a table: each number in I5 by
// plat::fmt_i (in full after one blank when it fills or overflows the
// field), a command appended after the last column that is not blank while
// it ends by column 80 (an M always starts a line), the line's blanks
// squeezed by SQZBLK.
class ExactPathLines {
 public:
  void command(int x, int y, char letter) {
    // A command normally takes 12 columns: two numbers of five, a blank and the letter. After six
    // of them 72 columns are used, and 72 + 12 = 84 passes 80, so the seventh starts a new line.
    const int last = NBLAST(line_);
    if (letter == 'M' || (last != 0 && last + 12 > 80)) flush();
    // Looked up again because flush may just have emptied the line; the earlier value would leave
    // a gap at its start.
    const std::size_t pos = static_cast<std::size_t>(NBLAST(line_));
    const std::string c = field(x) + field(y) + " " + (letter == 'M' ? "M" : "L");
    if (line_.size() < pos + c.size()) line_.resize(pos + c.size(), ' ');
    line_.replace(pos, c.size(), c);
  }
  Body lines() {
    flush();
    return out_;
  }

 private:
  // 1234 becomes " 1234" and already brings its separator. 12345 and -1234 fill all five columns
  // and 123456 overflows them, so each of these is written in full behind one added blank.
  static std::string field(int v) {
    const std::string f = plat::fmt_i(v, 5);
    return f[0] == ' ' ? f : " " + std::to_string(v);
  }
  void flush() {
    // A move flushes even when nothing is pending, as at the very first command; no empty line may
    // come out of that.
    if (NBLAST(line_) == 0) return;
    std::string s = line_;
    int n = 0;
    // Works on a copy and returns the squeezed length in n; the blanks behind it are not part of
    // the output line.
    SQZBLK(2, s, n);
    out_.push_back(s.substr(0, static_cast<std::size_t>(n)));
    line_.assign(132, ' ');
  }
  std::string line_ = std::string(132, ' ');
  Body out_;
};

TEST_F(Kps, PathCommandsMatchTheExactEdits) {
  // The edges of the digit table and of I5, every number from -12000 to
  // 12000, and a fixed-seed sweep of the 32-bit range.
  std::vector<int> values = {0,      1,     -1,     9,      10,      99,        100,     999,    1000,
                             9999,   10000, -9,     -10,    -99,     -100,      -999,    -1000,  -9999,
                             -10000, 99999, 100000, -99999, -100000, 123456789, INT_MAX, INT_MIN};
  for (int v = -12000; v <= 12000; ++v) values.push_back(v);
  // The fixed seed makes a failure repeatable.
  std::mt19937 gen(25);
  std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
  for (int k = 0; k < 5000; ++k) values.push_back(any(gen));

  start();
  ExactPathLines exact;
  for (std::size_t k = 0; k < values.size(); ++k) {
    // A move every 500 commands: no run reaches the forced stroke at 1000.
    const char letter = k % 500 == 0 ? 'M' : 'L';
    // Pairing the list with its own reverse sends every value through both the X and the Y
    // position.
    const int x = values[k], y = values[values.size() - 1 - k];
    // Calls the command writer directly, past the merging of KPSDRW, so that every pair reaches
    // the line. No path is open afterwards, and ending the plot adds only the showpage.
    KPSCMD(x, y, letter);
    exact.command(x, y, letter);
  }
  Body want = exact.lines();
  want.push_back(" showpage");
  EXPECT_EQ(body(finish()), want);
}

// The count -1 asks for marker 3 instead of the text. Its strokes reach half the height, 10 dots,
// to each side of (500, 500). A marker off the page still gets its closing move but no strokes.
TEST_F(Kps, MarkersAreDrawnThroughTheLayer) {
  start();
  CYMBL2(500, 500, 20, " ", 0.0f, -1, 3, 0, true);
  CYMBL2(5000, 500, 20, " ", 0.0f, -1, 3, 0, true);  // off the page: no strokes
  EXPECT_EQ(body(finish()), (Body{"/NOWSIZE   8 def   NOWCHAR", "510 500 M 490 500 Q", "500 510 M 500 490 Q",
                                  "500 500 M", "5000 500 M", " showpage"}));
}

// A portrait point (X, Y) lands at (3150 - Y, X), so (100, 200) becomes (2950, 100), and angles
// grow by 90. A level text therefore has angle 90, which is what a page starts with, and needs no
// angle line; 30 is written as 120.
TEST_F(Kps, PortraitTextsAreTurned) {
  start(false);
  CYMBL2(100, 200, 0.0f, "AB", 0.0f, 2, 0, 0, false);
  CYMBL2(100, 200, 0.0f, "CD", 30.0f, 2, 0, 0, true);
  EXPECT_EQ(body(finish()), (Body{"/NOWSIZE  19 def   NOWCHAR", "(AB) 2950 100 PRS", "2950 100 M",
                                  "/NOWANGLE 120.00 def", "(CD) 2950 100 PCRS", "2950 100 M", " showpage"}));
}

TEST_F(Kps, ZeroCountAndBadLetterEndTheRun) {
  start();
  kt::Outcome o = kt::run([] { CYMBL2(1, 2, 0, "x", 0, 0, 0, 0, false); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console, kt::kWoeZero);
  keep();
  // The run before has ended, so each further case needs a new start.
  SetUp();
  start();
  o = kt::run([] { KPSCMD(1, 2, 'X'); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console, kt::kWoeZero);
  keep();
  std::int32_t packed[2] = {0, 0};
  SetUp();
  start();
  o = kt::run([&] { DVSYMB(1, 2, 0, packed, 0, 0); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console, kt::kWoeZero);
  keep();
}

TEST_F(Kps, PackedSymbolCall) {
  start();
  std::int32_t packed[4] = {};
  // Packs characters 1 to 5 into 32-bit words, the form in which DVSYMB takes its text.
  HPACK("HELLO", 1, 5, packed);
  DVSYMB(10, 20, 0, packed, 0, 5);
  // With a count of -1 the first word is the marker's number, not packed characters.
  std::int32_t marker[1] = {13};
  DVSYMB(100, 100, 10, marker, 0, -1);
  EXPECT_EQ(body(finish()), (Body{"/NOWSIZE  15 def   NOWCHAR", "(HELLO) 10 20 PHS", "10 20 M",
                                  "/NOWSIZE   5 def   NOWCHAR", "100 105 M 100 95 Q", "100 100 M", " showpage"}));
}

// A page end only marks the next page as due; its block is written when the next output arrives.
// The draw that follows carries on from (10, 0), the last point of the page before, with a new
// move.
TEST_F(Kps, PagesAndPageBlocks) {
  start();
  DVPLOT(0, 0, -999);  // before any output: nothing
  DVPLOT(0, 0, 3);
  DVPLOT(10, 0, 2);
  DVPLOT(0, 0, -999);
  DVPLOT(20, 0, 2);  // a new path at the last point written
  const std::string got = finish();
  EXPECT_EQ(body(got),
            (Body{"0 0 M 10 0 Q", " showpage", "%", "% " + std::string(58, '+'), "%", "%    begin a new page:", "%",
                  "%%Page: ?  2", "PAGEPREP", "%", "10 0 M 20 0 Q", " showpage"}));
  EXPECT_EQ(trailer(got)[7], "%%Pages:  2");
}

// The page that is due never gets any output, so it gets no block, no second showpage and no place
// in the page count.
TEST_F(Kps, PageEndThenEndOfPlottingWritesOneShowpage) {
  start();
  DVPLOT(5, 5, 3);
  DVPLOT(0, 0, -999);
  const std::string got = finish();
  EXPECT_EQ(body(got), (Body{"5 5 M", " showpage"}));
  EXPECT_EQ(trailer(got)[7], "%%Pages:  1");
}

// The page number has three columns, as in "?  2". Page 1000 overflows them and must still appear
// with all its digits.
TEST_F(Kps, ThousandPagesAreNumberedInFull) {
  start();
  for (int i = 0; i < 1000; ++i) {
    DVPLOT(1, 1, 3);
    DVPLOT(0, 0, -999);
  }
  DVPLOT(1, 1, 3);
  const std::string got = finish();
  EXPECT_NE(got.find("\n%%Page: ?1000\n"), std::string::npos);
  EXPECT_NE(got.find("\n%%Page: ?1001\n"), std::string::npos);
  EXPECT_EQ(trailer(got)[7], "%%Pages:1001");
}

// PAGEPREP puts font, pen, size and angle back to their defaults, so the driver has to write the
// values in effect again before they are used.
TEST_F(Kps, NewPageRestoresHeightAngleFontAndPen) {
  start();
  DVFONT(2);
  NEWPEN(3);
  text(100, 200, "last", 45.0f);
  DVPLOT(0, 0, -999);
  text(100, 200, "first", 45.0f);
  text(100, 200, "up", 90.0f);
  const std::vector<std::string> b = body(finish());
  // Skips six lines of drawing, the showpage and the five comment lines that open the page block,
  // which leaves "%%Page:" in front.
  const Body page2(b.begin() + 12, b.end());
  EXPECT_EQ(Body(b.begin(), b.begin() + 8),
            (Body{"/NOWFONT (Times-Roman) def   NOWCHAR", "  3 NEWPEN", "/NOWSIZE  15 def   NOWCHAR",
                  "/NOWANGLE 45.00 def", "(last) 100 200 PRS", "100 200 M", " showpage", "%"}));
  EXPECT_EQ(page2, (Body{"%%Page: ?  2", "PAGEPREP", "%", "/NOWFONT (Times-Roman) def   NOWCHAR", "  3 NEWPEN",
                         "/NOWSIZE  15 def   NOWCHAR", "/NOWANGLE 45.00 def", "(first) 100 200 PRS", "100 200 M",
                         "/NOWANGLE 90.00 def", "(up) 100 200 PRS", "100 200 M", " showpage"}));
}

// Page 1 needs no angle line, as 90 is the page's starting angle. On page 2 the 45 must be
// written, and then the 90 too, although it was the last angle of page 1.
TEST_F(Kps, FirstTextAt45AfterAPageAt90) {
  start();
  text(1, 2, "p1", 90.0f);
  DVPLOT(0, 0, -999);
  text(1, 2, "tilt", 45.0f);
  text(1, 2, "up", 90.0f);
  const Body b = body(finish());
  // Four lines of page 1 and the eight of the page block come before this.
  EXPECT_EQ(Body(b.begin() + 12, b.end()),
            (Body{"/NOWSIZE  15 def   NOWCHAR", "/NOWANGLE 45.00 def", "(tilt) 1 2 PRS", "1 2 M", "/NOWANGLE 90.00 def",
                  "(up) 1 2 PRS", "1 2 M", " showpage"}));
}

TEST_F(Kps, PenOrFontChangeRightAfterANewPageIsWrittenOnce) {
  start();
  NEWPEN(2);
  DVFONT(3);
  DVPLOT(0, 0, -999);
  // As the first output on the new page, this call brings out the page block, which restores font
  // 3 and pen 2. The pen asked for is then already in effect and is not written a second time,
  // while the font change after it is.
  NEWPEN(2);
  DVFONT(4);
  DVPLOT(0, 0, -999);
  DVPLOT(7, 7, 3);
  const Body b = body(finish());
  const Body expected = {"  2 NEWPEN",
                         "/NOWFONT (Symbol) def   NOWCHAR",
                         " showpage",
                         "%",
                         "% " + std::string(58, '+'),
                         "%",
                         "%    begin a new page:",
                         "%",
                         "%%Page: ?  2",
                         "PAGEPREP",
                         "%",
                         "/NOWFONT (Symbol) def   NOWCHAR",
                         "  2 NEWPEN",
                         "/NOWFONT (AvantGarde) def   NOWCHAR",
                         " showpage",
                         "%",
                         "% " + std::string(58, '+'),
                         "%",
                         "%    begin a new page:",
                         "%",
                         "%%Page: ?  3",
                         "PAGEPREP",
                         "%",
                         "/NOWFONT (AvantGarde) def   NOWCHAR",
                         "  2 NEWPEN",
                         "7 7 M",
                         " showpage"};
  EXPECT_EQ(b, expected);
}

// A pen change first strokes the pending path, so that the line to (100, 0) keeps the old width.
// The next draw starts again from that point with the new one.
TEST_F(Kps, DrawAfterAPenChangeStartsANewPath) {
  start();
  DVPLOT(0, 0, 3);
  DVPLOT(100, 0, 2);
  NEWPEN(2);
  DVPLOT(100, 100, 2);
  EXPECT_EQ(body(finish()), (Body{"0 0 M 100 0 Q", "  2 NEWPEN", "100 0 M 100 100 Q", " showpage"}));
}

// Courier leads the list without being chosen, and a font chosen twice is listed once. The ten
// names that fit reach column 125.
TEST_F(Kps, FontListOfTheTrailer) {
  start();
  DVFONT(2);
  DVFONT(2);
  for (int k = 3; k <= 12; ++k) DVFONT(k);
  std::string got = finish();
  // The line stops at the first name that would take it past 132 columns.
  EXPECT_EQ(trailer(got)[8],
            "%%DocumentFonts: Courier Times-Roman Symbol AvantGarde Bookman NewCentSchlbk ZapfChancery LineDraw "
            "Helvetica Helvetica Narrow");

  SetUp();
  start();
  // Together with Courier these 18 numbers fill 19 entries. They are drawn in Courier and add no
  // name to the trailer.
  for (int k = 13; k <= 30; ++k) DVFONT(k);  // recorded, but not fonts of the driver
  DVFONT(2);                                 // the 20th entry
  DVFONT(3);                                 // a 21st: drawn, not listed
  got = finish();
  EXPECT_EQ(trailer(got)[8], "%%DocumentFonts: Courier Times-Roman");
  EXPECT_NE(got.find("\n/NOWFONT (Courier) def   NOWCHAR\n"), std::string::npos);
  EXPECT_NE(got.find("\n/NOWFONT (Symbol) def   NOWCHAR\n"), std::string::npos);
}

// Mode 1 finds a font's number by name and mode 2 the name by number; a failed search gives number
// 1 or the name Courier. Font names match as spelled or all in capitals, while the ROMCOM-like
// names match in any mix of case. Trailing blanks are ignored, leading ones are not.
TEST_F(Kps, FontNames) {
  struct Case {
    const char* name;
    bool found;
    int ifont;
  };
  const Case cases[] = {
      {"Courier", true, 1},
      {"COURIER", true, 1},
      {"courier", false, 1},
      {"Helvetica Narrow", true, 10},
      {"HELVETICA NARROW", true, 10},
      {"ZapfDingbats", true, 12},
      {"romcom", true, 2},
      {"ROMDUP", true, 2},
      {"RomTrp", true, 2},
      {"simple", true, 1},
      {"M03COM", true, 1},
      {"Times", false, 1},
      {" Courier", false, 1},
      {"", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as the opposite of the expected answer, and ifont at 99, so a result left unset fails
    // the test.
    bool found = !c.found;
    std::string name = std::string(c.name) + "   ";
    int ifont = 99;
    DVFNAM(1, found, name, ifont);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(ifont, c.ifont);
  }
  for (int k = 0; k <= 13; ++k) {
    bool found = false;
    std::string name(30, 'x');
    int ifont = k;
    DVFNAM(2, found, name, ifont);
    EXPECT_EQ(found, k >= 1 && k <= 12);
    if (!found) {
      EXPECT_EQ(name, "Courier" + std::string(23, ' '));
      continue;
    }
    int again = 0;
    bool found2 = false;
    // The padded name from mode 2 goes back in as it is and must lead to the same number.
    DVFNAM(0, found2, name, again);
    EXPECT_TRUE(found2);
    EXPECT_EQ(again, k);
  }
  bool found = false;
  // A reply shorter than the name takes only its first characters.
  std::string shorter(4, ' ');
  int ifont = 2;
  DVFNAM(2, found, shorter, ifont);
  EXPECT_EQ(shorter, "Time");
}

// Without PLTEND the run end still flushes the open path, but adds neither showpage nor trailer:
// 72 lines of header and a single path line.
TEST_F(Kps, PendingOutputIsWrittenWhenTheRunEnds) {
  start();
  DVPLOT(0, 0, 3);
  DVPLOT(100, 100, 2);
  kt::Outcome o = kt::run([] { ENDRUN(); });
  EXPECT_EQ(o.status, 0);
  const std::vector<std::string> l = split(keep());
  ASSERT_EQ(l.size(), 73u);
  EXPECT_EQ(l[72], "0 0 M 100 100 Q");
}

// The plot file gets its name only from a run that ends well: a run that
// ends through WOE leaves an earlier file of that name as it was, and no
// file of its own.
TEST_F(Kps, ARunEndThroughWoeLeavesTheEarlierFile) {
  dir.write(kFile, "an earlier plot\n");
  start();
  DVPLOT(0, 0, 3);
  DVPLOT(100, 100, 2);
  kt::Outcome o = kt::run([] { WOE(0); });
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(dir.read(kFile), "an earlier plot\n");
  // The folder may hold nothing else, which also rules out a partly written file left under some
  // other name.
  EXPECT_EQ(dir.names(), std::vector<std::string>{kFile});
}

TEST_F(Kps, NothingIsAddedAtTheRunEndAfterAPageEnd) {
  start();
  DVPLOT(0, 0, 3);
  DVPLOT(0, 0, -999);
  kt::Outcome o = kt::run([] { ENDRUN(); });
  EXPECT_EQ(o.status, 0);
  const std::vector<std::string> l = split(keep());
  // The trailer is absent here, so everything after the header is compared directly instead of
  // through body().
  EXPECT_EQ(Body(l.begin() + 72, l.end()), (Body{"0 0 M", " showpage"}));
}

}  // namespace

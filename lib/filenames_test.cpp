/*
 * Checks the file-name routines against tables of inputs with worked results, and the trial opens
 * against real files in a temporary directory. Calls that are meant to end the run go through
 * kt::run, whose record tells whether it ended and what reached the console. Routines that use
 * handles need setup_store() first, and the expected handle numbers depend on the order in which
 * names are stored. Many outputs start from values that no correct result has, so one left unset
 * is noticed.
 */
#include "lib/filenames.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "lib/sssubs.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// Console text expected when WOE(0) ends a run; it is compared in full, so further output in such
// a run fails the test.
const char* kWoe0 =
    "\n*** WOE: abnormal end.\n    Sorry, but GCC PC version of WOE is unable to generate trace-back here.\n"
    "\n    Ending run in subroutine WOE.\n\nReturn code 2\n";

// Starts the substring store with message unit 6 and error mode 0, as LIBINI does with the default
// message unit; the first name stored then gets handle 2, handle 1 standing for a wildcard.
void setup_store() {
  int maxss, lastcl;
  SSINIT(6, 0, maxss, lastcl);
}

std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

TEST(Fnextp, LastPointOfTheFirstWord) {
  struct Case {
    const char* spec;
    int pos;
  };
  // In "  DATA.BBF  X.Y" the two leading blanks count, so the "." is at 7; in "A.B.C" the last "."
  // wins, at 4.
  for (const Case& c :
       {Case{"  DATA.BBF  X.Y", 7}, Case{"C:\\DIR.X\\FILE", 7}, Case{"", 0}, Case{"    ", 0}, Case{"A.B", 2},
        Case{"NODOT", 0}, Case{"NODOT X.Y", 0}, Case{"A.B.C", 4}, Case{"data/eda.r01   ", 9}, Case{"OUT.", 4}}) {
    EXPECT_EQ(FNEXTP(c.spec), c.pos) << "'" << c.spec << "'";
  }
}

TEST(Inbrkt, StrictlyBetweenTheFirstBrackets) {
  kt::fresh();
  const std::string t = "A[B,C]D";
  EXPECT_TRUE(INBRKT(1, 7, 4, t));
  EXPECT_FALSE(INBRKT(1, 7, 2, t));
  EXPECT_FALSE(INBRKT(1, 7, 6, t));
  EXPECT_FALSE(INBRKT(1, 7, 7, t));
  EXPECT_FALSE(INBRKT(1, 5, 4, t));  // no "]" in A[B,C
  // Both brackets are in the range but in the wrong order, at 3 and 1, so no position can lie
  // above 3 and below 1.
  EXPECT_FALSE(INBRKT(1, 5, 4, "]A[B,"));
  EXPECT_TRUE(INBRKT(3, 7, 5, "XX[A,B]"));
  EXPECT_FALSE(INBRKT(3, 7, 3, "XX[A,B]"));
  EXPECT_TRUE(INBRKT(1, 20, 4, t));  // a range past the end of the text
  EXPECT_FALSE(INBRKT(9, 20, 10, t));
  // An end before the start, a zero range, a negative one, and a start of 0 alone each end the run
  // before TEXT is looked at.
  for (auto bounds : {std::pair{5, 4}, std::pair{0, 0}, std::pair{-3, -1}, std::pair{0, 3}}) {
    kt::fresh();
    auto o = kt::run([&] { INBRKT(bounds.first, bounds.second, 1, t); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.console, kWoe0);
  }
}

// Expected results for one SPEC: 1-based positions counted with leading blanks, 0 for an absent
// part.
struct ParseCase {
  const char* spec;
  int ifirst, inode, idev, idir, iname, idot, iext, ilast;
  bool err;
};

TEST(Fspars, PartsAndRuleBreaks) {
  // The 11-letter directory in "C:\VERYLONGDIR\A.B" passes because the scan starts at 4 and meets
  // just the separator at 15. In "C:\SUB\VERYLONGDIR\A.B" it meets those at 19 and 7, and 19 - 7 -
  // 1 = 11 is over 8.
  const ParseCase cases[] = {
      {"C:\\DAT\\DATA.BBF", 1, 0, 1, 3, 8, 12, 13, 15, false},
      {"NODE::C:\\X.Y", 1, 1, 7, 9, 10, 11, 12, 12, false},
      {".DBS", 1, 0, 0, 0, 0, 1, 2, 4, false},
      {"C:\\VERYLONGDIR\\A.B", 1, 0, 1, 3, 16, 17, 18, 18, false},
      {"  A.B  junk", 3, 0, 0, 0, 3, 4, 5, 5, false},
      {"[]A.B", 1, 0, 0, 1, 3, 4, 5, 5, false},
      {"A.", 1, 0, 0, 0, 1, 2, 0, 2, false},
      {"ABCDEFGH.XYZ", 1, 0, 0, 0, 1, 9, 10, 12, false},
      {"A.B.C", 1, 0, 0, 0, 1, 4, 5, 5, false},  // the rightmost "." counts
      {"[A]B.C", 1, 0, 0, 0, 1, 5, 6, 6, false},
      // "/" separates directories just like "\".
      {"data/eda.r01", 1, 0, 0, 1, 6, 9, 10, 12, false},
      {"A/B/NAME.EXT", 1, 0, 0, 1, 5, 9, 10, 12, false},
      {"C:/DATA/IN.V1", 1, 0, 1, 3, 9, 11, 12, 13, false},
      {"C:\\DATA/IN.V1", 1, 0, 1, 3, 9, 11, 12, 13, false},
      {"/abs/x.y", 1, 0, 0, 1, 6, 7, 8, 8, false},
      // An empty name part: the name start falls inside the directory.
      {"SUB\\.R01", 1, 0, 0, 1, 2, 5, 6, 8, false},
      {"C:\\DATA\\.DBS", 1, 0, 1, 3, 4, 9, 10, 12, false},
      // Rule breaks.
      {"DATA", 1, 0, 0, 0, 1, 0, 0, 4, true},
      {"LONGFILENAME.DAT", 1, 0, 0, 0, 1, 13, 14, 16, true},
      {"ABCDEFGHI.X", 1, 0, 0, 0, 1, 10, 11, 11, true},
      {"A.BBFX", 1, 0, 0, 0, 1, 2, 3, 6, true},
      {"A.B;3", 1, 0, 0, 0, 1, 2, 3, 5, true},
      {"A.B;", 1, 0, 0, 0, 1, 2, 3, 4, true},
      {"*.BBF", 1, 0, 0, 0, 1, 2, 3, 5, true},
      {"C:\\A%.B", 1, 0, 1, 3, 4, 6, 7, 7, true},
      {"C:\\SUB\\VERYLONGDIR\\A.B", 1, 0, 1, 3, 20, 21, 22, 22, true},
      {"A/123456789/X.Y", 1, 0, 0, 1, 13, 14, 15, 15, true},
      {"C:\\DIR\\", 1, 0, 1, 3, 0, 0, 0, 7, true},
      {"C:", 1, 0, 1, 0, 0, 0, 0, 2, true},
      {"N::", 1, 1, 0, 0, 0, 0, 0, 3, true},
      {"::A.B", 1, 1, 0, 0, 3, 4, 5, 5, true},
      {"    ", 0, 0, 0, 0, 0, 0, 0, 0, true},
      {"", 0, 0, 0, 0, 0, 0, 0, 0, true},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.spec);
    // No position is ever -9 and ERR starts as the opposite of the expected value, so an output
    // that FSPARS leaves untouched fails the check.
    int ifirst = -9, inode = -9, idev = -9, idir = -9, iname = -9, idot = -9, iext = -9, r1 = -9, r2 = -9, ilast = -9;
    bool err = !c.err;
    FSPARS(c.spec, true, ifirst, inode, idev, idir, iname, idot, iext, r1, r2, ilast, err);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(ifirst, c.ifirst);
    EXPECT_EQ(inode, c.inode);
    EXPECT_EQ(idev, c.idev);
    EXPECT_EQ(idir, c.idir);
    EXPECT_EQ(iname, c.iname);
    EXPECT_EQ(idot, c.idot);
    EXPECT_EQ(iext, c.iext);
    EXPECT_EQ(ilast, c.ilast);
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(r2, 0);
  }
}

struct DefaultCase {
  const char* spec;
  const char* dflt;
  const char* out;
  bool err;
};

TEST(Fsdflt, CompletesFromTheDefault) {
  // "\NEW\A.B" against "C:X.DBS" shows the fallback: the default has no directory, so K is its
  // name start, 3, and "C:" is kept in front of SPEC's text. Parse errors still give a result:
  // SPEC's own word, or blanks when there is none.
  const DefaultCase cases[] = {
      {"DATA.BBF", "C:\\DAT\\X.DBS", "C:\\DAT\\DATA.BBF", false},
      {".DBS", "C:\\DAT\\X.BBF", "C:\\DAT\\X.DBS", false},
      {"[]A.B", "C:\\DAT\\X.BBF", "A.B", false},
      {"[]A.B", "X.Y", "A.B", false},
      {"\\NEW\\A.B", "C:\\DAT\\X.DBS", "C:\\NEW\\A.B", false},
      {"D:A.B", "N::C:\\DAT\\X.Y", "N::D:A.B", false},
      {"D:\\E\\A.B", "C:\\DAT\\X.Y", "D:\\E\\A.B", false},
      {"N2::A.B", "C:\\X.Y", "N2::A.B", false},
      {"  DATA.BBF  junk", "  C:\\DAT\\X.DBS  more", "C:\\DAT\\DATA.BBF", false},
      {".r02", "data/eda.r01", "data/eda.r02", false},
      {"eda.r02", "data/eda.r01", "data/eda.r02", false},
      {"sub/x.y", "data/eda.r01", "sub/x.y", false},
      {"a.b", "/abs/dir/x.y", "/abs/dir/a.b", false},
      // The default lacks the part that SPEC starts with: SPEC goes where
      // that part would stand.
      {"\\NEW\\A.B", "C:X.DBS", "C:\\NEW\\A.B", false},
      {"A.B", "C:.DBS", "C:A.B", false},
      {"D:A.B", "X.Y", "D:A.B", false},
      {"D:A.B", "N::X.Y", "N::D:A.B", false},
      // A default with an empty name part keeps its whole directory.
      {"ATA.MSG", "SUB\\.R01", "SUB\\ATA.MSG", false},
      {"BCDEFGHI.R01", "A\\.R01", "A\\BCDEFGHI.R01", false},
      {"X.Y", "C:\\DATA\\.DBS", "C:\\DATA\\X.Y", false},
      {"x.y", "sub/.r01", "sub/x.y", false},
      {".R02", "SUB\\.R01", "SUB\\.R02", false},
      // Parse failures give the specification word.
      {"DATA", "C:\\DAT\\X.DBS", "DATA", true},
      {"DATA.BBF", "NODOT", "DATA.BBF", true},
      {"   ", "C:\\DAT\\X.DBS", "", true},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " | " + c.dflt);
    kt::fresh();
    std::string out(40, '#');
    bool err = !c.err;
    auto o = kt::run([&] { FSDFLT(out, err, c.spec, c.dflt, false); });
    EXPECT_FALSE(o.ended);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(out, padded(c.out, 40));
  }
}

TEST(Fsdflt, OutputTooShortAndSharedStorage) {
  kt::fresh();
  // At 10 the 12-character default already fails to fit; at 14 it fits, but the completed name has
  // 7 + 8 = 15 characters. The 15 used after the loop is the exact fit.
  for (std::size_t len : {10u, 14u}) {  // the default, or the completed name, does not fit
    std::string out(len, ' ');
    bool err;
    auto o = kt::run([&] { FSDFLT(out, err, "DATA.BBF", "C:\\DAT\\X.DBS", false); });
    EXPECT_TRUE(o.ended) << len;
    EXPECT_EQ(o.console, kWoe0);
    kt::fresh();
  }
  std::string out(15, ' ');
  bool err = true;
  FSDFLT(out, err, "DATA.BBF", "C:\\DAT\\X.DBS", false);
  EXPECT_FALSE(err);
  EXPECT_EQ(out, "C:\\DAT\\DATA.BBF");
  // The remembered name completes the next word in place.
  std::string name = padded("data/eda.r01", 30);
  // NAME is both output and default, which works because FSDFLT copies its inputs first; the next
  // call does the same with SPEC.
  FSDFLT(name, err, ".r02", name, false);
  EXPECT_EQ(name, padded("data/eda.r02", 30));
  std::string spec = padded("x.y", 30);
  FSDFLT(spec, err, spec, "data/eda.r01", false);
  EXPECT_EQ(spec, padded("data/x.y", 30));
}

TEST(Fcheck, TrialOpens) {
  kt::fresh();
  kt::TempDir dir;
  int iostat = 5;
  FCHECK(iostat, "MISSING.DAT", "SFF", "old", "RO");
  EXPECT_EQ(iostat, -1);
  EXPECT_FALSE(dir.exists("MISSING.DAT"));
  // A new file is created and removed again.
  FCHECK(iostat, "NEW.KPS", "SUF", "new", "RW");
  EXPECT_EQ(iostat, 0);
  EXPECT_FALSE(dir.exists("NEW.KPS"));
  // An existing file survives the trial of a new file, contents and all.
  dir.write("PLOT.KPS", "keep me\n");
  // FCHECK saw the file before the trial, so it closes with KEEP even though STATUS is NEW.
  FCHECK(iostat, "PLOT.KPS", "SUF", "NEW", "RW");
  EXPECT_EQ(iostat, 0);
  EXPECT_EQ(dir.read("PLOT.KPS"), "keep me\n");
  FCHECK(iostat, "plot.kps", "SFF", "OLD", "RO");
  EXPECT_EQ(iostat, 0);
  EXPECT_EQ(dir.read("PLOT.KPS"), "keep me\n");
  FCHECK(iostat, "PROG.EXE", "SFF", "NEW", "RW");
  EXPECT_EQ(iostat, 2);
  FCHECK(iostat, "NODIR/X.DAT", "SFF", "NEW", "RW");
  EXPECT_EQ(iostat, -1);
  // Every unit went back to the pool.
  int iu;
  // No LUNINI ran, so the pool was numbered from 50 at the first GETLUN. A trial that kept its
  // unit would make this one 51 or higher.
  GETLUN(iu);
  EXPECT_EQ(iu, 50);
  auto o = kt::run([&] { FCHECK(iostat, "A.DAT", "SFF", "NEW", "RO"); });
  EXPECT_TRUE(o.ended);
  EXPECT_FALSE(dir.exists("A.DAT"));
}

TEST(Fndext, ExtensionFromASecondHandle) {
  kt::fresh();
  setup_store();
  const int xdat = IS2IN("X.DAT"), x = IS2IN("X"), dbs = IS2IN("DBS"), cdir = IS2IN("C:\\D\\NAME.BBF");
  struct Case {
    int nameh, exth;
    const char* name;
    int len;
  };
  for (const Case& c : {Case{xdat, dbs, "X.DBS", 5}, Case{x, dbs, "X.DBS", 5}, Case{xdat, 0, "X.DAT", 5},
                        Case{cdir, dbs, "C:\\D\\NAME.DBS", 13}}) {
    std::string name(20, '#');
    int len = 0;
    FNDEXT(c.nameh, c.exth, name, len);
    EXPECT_EQ(name, padded(c.name, 20));
    EXPECT_EQ(len, c.len);
  }
  struct Bad {
    int nameh;
    std::size_t size;
  };
  // Handle 0 fails at once; "X" in 1 character has no room for a "." at 2; for "X.DAT" in 4
  // characters the extension would end at 2 + 3 = 5.
  for (const Bad& b : {Bad{0, 20}, Bad{x, 1}, Bad{xdat, 4}}) {
    std::string name(b.size, ' ');
    int len;
    auto o = kt::run([&] { FNDEXT(b.nameh, dbs, name, len); });
    EXPECT_TRUE(o.ended) << b.nameh << " " << b.size;
    // After an ended run the store is set up again, and the names go in in the same order, so that
    // the handles XDAT, X and DBS saved above still stand for them.
    kt::fresh();
    setup_store();
    IS2IN("X.DAT");
    IS2IN("X");
    IS2IN("DBS");
  }
}

TEST(Fsstor, StoresNamesAndFindsTheExtension) {
  kt::fresh();
  setup_store();
  struct Case {
    const char* name;
    int handle, iextb, iexte, next;
    const char* stored;
  };
  // Handle 1 reads back as "*", which is what both wildcard names expect. Positions count leading
  // blanks: "  X.DAT  " has its extension at 5 to 7.
  for (const Case& c :
       {Case{"*.BBF", 1, 0, 0, 0, "*"}, Case{"A%.B", 1, 0, 0, 0, "*"}, Case{"A.B   ", 2, 3, 3, 1, "A.B"},
        Case{"DATA", 3, 0, 0, 0, "DATA"}, Case{"OUT.", 4, 5, 4, 0, "OUT."}, Case{"  X.DAT  ", 5, 5, 7, 3, "  X.DAT"}}) {
    SCOPED_TRACE(c.name);
    int h = -1, b = -1, e = -1;
    FSSTOR(h, b, e, c.name);
    EXPECT_EQ(h, c.handle);
    EXPECT_EQ(b, c.iextb);
    EXPECT_EQ(e, c.iexte);
    EXPECT_EQ(SSGETF(h, static_cast<int>(std::string(c.stored).size())), c.stored);
    int h2, b2, n2 = -1;
    FSEXTL(h2, b2, n2, c.name);
    EXPECT_EQ(n2, c.next);
    // FSEXTL stored a second copy; it is deleted so that the next name gets the handle the table
    // expects.
    if (h2 > 1) SSDEL(h2);
  }
  // The wildcard stored nothing: the first real name went to handle 2.
  int beg, end, next, lastcl;
  sspos(2, beg, end, next, lastcl);
  EXPECT_EQ(beg, 5);
}

TEST(Fstryo, StoresThenTries) {
  kt::fresh();
  kt::TempDir dir;
  setup_store();
  dir.write("HERE.DAT", "x\n");
  int iostat, h, b, e;
  FSTRYO(iostat, h, b, e, "*.DAT", "SFF", "OLD", "RO");
  EXPECT_EQ(iostat, 2);
  EXPECT_EQ(h, 1);
  // The name is stored before the trial and removed after it fails, which frees the handle:
  // HERE.DAT below is given 2 again.
  FSTRYO(iostat, h, b, e, "GONE.DAT", "SFF", "OLD", "RO");
  EXPECT_EQ(iostat, -1);
  EXPECT_EQ(h, 0);  // freed again
  FSTRYO(iostat, h, b, e, "HERE.DAT", "SFF", "OLD", "RO");
  EXPECT_EQ(iostat, 0);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(SSGETF(h, 8), "HERE.DAT");
  EXPECT_EQ(b, 6);
  EXPECT_EQ(e, 8);
}

TEST(Fsinht, NamesFromAListOfStoredNames) {
  kt::fresh();
  setup_store();
  const int prev = IS2IN("PREV.X12"), prev1 = IS2IN("PREV.X"), stem = IS2IN("C:\\DIR\\STEM.XYZ"),
            nostem = IS2IN(".XYZ"), subdot = IS2IN("SUB\\.R01");
  struct Case {
    const char* spec;
    bool lnoext, lkeep1, lkeep3;
    int i, j1, j2;
    std::vector<int> handles;
    const char* out;
    bool err;
  };
  // EXTDEF is "ABC" in each case. With "PREV.X12" the extension is "X12", or "A12" when LKEEP1
  // keeps the first character, or "X1C" when LKEEP3 keeps the third; the single character of
  // "PREV.X" is too short and gives "000".
  const Case cases[] = {
      {"DATA", false, false, false, 1, 2, 2, {0, 0}, "DATA", true},
      {"DATA.BBF", false, false, false, 2, 2, 1, {0, 0}, "DATA.BBF", false},
      {"DATA.BBF", false, false, false, 1, 0, 2, {0, prev}, "DATA.X12", false},
      {"DATA.BBF", false, true, false, 1, 0, 2, {0, prev}, "DATA.A12", false},
      {"DATA.BBF", false, false, true, 1, 0, 2, {0, prev}, "DATA.X1C", false},
      {"DATA.BBF", false, false, false, 1, 0, 2, {0, prev1}, "DATA.000", false},
      {"DATA.BBF", false, false, false, 1, 0, 2, {0, 0}, "DATA.ABC", false},
      {"DATA.BBF", true, false, false, 1, 0, 2, {0, prev}, "DATA.ABC", false},
      {"DATA.BBF", false, false, false, 1, 2, 0, {0, stem}, "STEM.BBF", false},
      {"DATA.", false, false, false, 1, 2, 0, {0, stem}, "STEM.", false},
      {"DATA.BBF", false, false, false, 1, 2, 0, {0, nostem}, "DATA.BBF", false},
      {"X.R02", false, false, false, 1, 2, 0, {0, subdot}, "X.R02", false},  // no name before the "."
      {"DATA.BBF", false, false, false, 1, 2, 3, {0, stem, prev}, "STEM.X12", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " " + c.out);
    std::string out(20, '#');
    bool err = !c.err;
    FSINHT(out, err, c.spec, "ABC", c.lnoext, c.lkeep1, c.lkeep3, c.i, 0, c.j1, c.j2, c.handles, false);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(out, padded(c.out, 20));
  }
}

}  // namespace

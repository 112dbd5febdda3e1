/*
 * Runs the open, direct-access and close routines on small files in a kt::TempDir and compares
 * statuses, unit state, file bytes and console text. State is reset before the directory is made
 * and the calls follow. A call expected to end the run goes through kt::run, whose result tells
 * whether it ended, with what status and what was printed. Files are mostly read back after
 * CLSDEL, so the checks see what a closed unit left on disk.
 */
#include "lib/opnfil.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// The whole console text of a run ended by WOE(0). Comparing all of it also shows that nothing
// else was printed before the end.
const char* kWoe0 =
    "\n*** WOE: abnormal end.\n    Sorry, but GCC PC version of WOE is unable to generate trace-back here.\n"
    "\n    Ending run in subroutine WOE.\n\nReturn code 2\n";

// One row of the table. When ends is true, iostat and opened are not looked at.
struct OpenCase {
  const char* name;
  const char* kind;
  const char* status;
  const char* access;
  int mode;
  int iostat;   // expected status (when the run goes on)
  bool opened;  // unit open afterwards
  bool ends;    // the run ends
};

using Opnfil = kt::FreshTest;

TEST_F(Opnfil, KindStatusAccessAndModeTable) {
  // Several rows pin the order of the tests. PROG.TSK with kind TSK gives 2 from its name,
  // although DATA.TXT with the same words is accepted. PROG.EX passes the name test, because ".EX
  // " is not ".EXE", and fails with -1 only at the open.
  const OpenCase cases[] = {
      {"DATA.TXT", "SFF", "OLD", "RO", 1, 0, true, false},
      {"data.txt", "sff", "old", "ro", 1, 0, true, false},  // words and names in any case
      {"DATA.TXT", "SffXYZ", "OldFile", "Ro ", 1, 0, true, false},
      {"DATA.TXT", "SFF", "OLD", "RONLY", 1, 0, false, true},  // "RON" is no access word
      {"DATA.TXT", "SFF", "OLD", "RW", 0, 0, true, false},
      {"DATA.TXT", "SUF", "OLD", "RO", 1, 0, true, false},
      {"DATA.TXT", "SUF", "OLD", "RW", 2, 0, true, false},
      {"DATA.TXT", "bbf", "old", "ro", 1, 0, true, false},
      {"DATA.TXT", "BBF", "OLD", "RW", 1, 0, true, false},
      {"DATA.TXT", "IOM", "OLD", "RO", 1, 0, true, false},
      {"DATA.TXT", "IOM", "OLD", "RW", 1, 2, false, false},
      {"DATA.TXT", "IOM", "OLD", "RO", 0, 0, false, true},
      {"DATA.TXT", "IOM", "NEW", "RW", 1, 2, false, false},
      {"PROG.TSK", "TSK", "OLD", "RO", 1, 2, false, false},  // the name test comes first
      {"DATA.TXT", "TSK", "OLD", "RO", 1, 0, false, false},
      {"MISSING.TXT", "TSK", "OLD", "RO", 1, 0, false, false},
      {"DATA.TXT", "TSK", "OLD", "RO", 0, 0, false, true},
      {"DATA.TXT", "TSK", "NEW", "RW", 1, 2, false, false},
      {"NEWFILE.TXT", "SFF", "NEW", "RW", 1, 0, true, false},
      {"NEWFILE.BBF", "BBF", "NEW", "RW", 0, 0, true, false},
      {"PROG.EXE", "SFF", "OLD", "RO", 1, 2, false, false},
      {"PROG.EXE", "SFF", "OLD", "RO", 0, 2, false, false},
      {"X.TSK", "SFF", "NEW", "RW", 0, 2, false, false},
      {"DATA", "SFF", "OLD", "RO", 0, 2, false, false},
      {"DATA", "SFF", "OLD", "RO", 1, 2, false, false},
      {"        ", "SFF", "OLD", "RO", 1, 2, false, false},
      {"PROG.EXE  X.Y", "SFF", "OLD", "RO", 1, 2, false, false},
      {"prog.exe", "SFF", "OLD", "RO", 1, 0, true, false},  // lower case passes the name test
      {"PROG.EX", "SFF", "OLD", "RO", 1, -1, false, false},
      {"MISSING.TXT", "SFF", "OLD", "RO", 1, -1, false, false},
      {"  []DATA.TXT  ", "SFF", "OLD", "RO", 1, 0, true, false},
      {"DATA.TXT", "SFF", "NEW", "RO", 1, 0, false, true},
      {"DATA.TXT", "XYZ", "OLD", "RO", 1, 0, false, true},
      {"DATA.TXT", "SFF", "UNK", "RO", 1, 0, false, true},
      {"DATA.TXT", "SFF", "OLD", "R", 1, 0, false, true},
      {"PROG.EXE", "XYZ", "OLD", "RO", 1, 0, false, true},  // word checks before the name test
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.kind + " " + c.status + " " + c.access + " " + std::to_string(c.mode));
    // Most rows leave unit 20 open, so each starts from fresh state and its own directory.
    kt::fresh();
    kt::TempDir dir;
    dir.write("DATA.TXT", "line 1\n");
    // Exists so that the lower-case row can really open it; the PROG.EXE rows are refused without
    // a file operation.
    dir.write("prog.exe", "x\n");
    // No row expects -99, so a status that was not set would show.
    int iostat = -99;
    auto o = kt::run([&] { OPNFIL(20, c.name, c.kind, c.status, c.access, c.mode, iostat); });
    EXPECT_EQ(o.ended, c.ends);
    if (c.ends) {
      EXPECT_EQ(o.status, 2);
      EXPECT_EQ(o.console, kWoe0);
      continue;
    }
    EXPECT_EQ(iostat, c.iostat);
    EXPECT_EQ(plat::is_open(20), c.opened);
    // Covers the refused and the not-found rows too: mode 1 reports nothing.
    EXPECT_EQ(o.console, "");
  }
}

TEST_F(Opnfil, ReadOnlyAndWritableUnits) {
  kt::TempDir dir;
  dir.write("IN.TXT", "first\nsecond\n");
  int iostat;
  OPNFIL(20, "IN.TXT", "SFF", "OLD", "RO", 1, iostat);
  ASSERT_EQ(iostat, 0);
  // The buffer's length sets the record length: "first" comes back padded to ten characters.
  std::string rec(10, ' ');
  EXPECT_EQ(plat::read_record(20, rec), 0);
  EXPECT_EQ(rec, "first     ");
  // The refusal comes back as a status here and does not end the run.
  EXPECT_NE(plat::write_record_status(20, "no"), 0);
  OPNFIL(21, "OUT.TXT", "SFF", "NEW", "RW", 1, iostat);
  ASSERT_EQ(iostat, 0);
  plat::write_record(21, " written");
  CLSDEL(21, "KEEP");
  EXPECT_EQ(dir.read("OUT.TXT"), " written\n");
  // A blocked-binary file opened read-only reads its records and takes none.
  dir.write("IN.BBF", std::string(512, 'b'));
  // The lower-case name reaches the file written as IN.BBF.
  OPNFIL(22, "in.bbf", "bbf", "old", "ro", 1, iostat);
  ASSERT_EQ(iostat, 0);
  std::uint8_t block[plat::kRecordBytes];
  EXPECT_EQ(plat::da_read(22, 1, block), 0);
  EXPECT_EQ(block[511], 'b');
  // Record 2 lies just past the single record of the file. A write that got through would make it
  // 1024 bytes long, which the last comparison would catch.
  EXPECT_NE(plat::da_write(22, 2, block), 0);
  CLSDEL(22, "KEEP");
  EXPECT_EQ(dir.read("IN.BBF"), std::string(512, 'b'));
}

TEST_F(Opnfil, NewEmptiesAnExistingFile) {
  kt::TempDir dir;
  dir.write("OLD.TXT", "a long old line\nand another\n");
  int iostat;
  OPNFIL(20, "OLD.TXT", "SFF", "NEW", "RW", 1, iostat);
  ASSERT_EQ(iostat, 0);
  plat::write_record(20, "new");
  // A blank word is no delete word, so the file is kept.
  CLSDEL(20, " ");
  EXPECT_EQ(dir.read("OLD.TXT"), "new\n");
  dir.write("OLD.BBF", std::string(2048, 'x'));
  OPNFIL(20, "OLD.BBF", "BBF", "NEW", "RW", 1, iostat);
  ASSERT_EQ(iostat, 0);
  // Closed without a record written, so the empty file is the work of the open alone.
  CLSDEL(20, "KEEP");
  EXPECT_EQ(dir.read("OLD.BBF"), "");
}

TEST_F(Opnfil, NewDoesNotEmptyAFileOpenOnAnotherUnit) {
  kt::TempDir dir;
  dir.write("BUSY.TXT", "in use\n");
  int iostat;
  OPNFIL(20, "BUSY.TXT", "SFF", "OLD", "RO", 1, iostat);
  ASSERT_EQ(iostat, 0);
  // The clash with unit 20 has to be found before the file is emptied; the last check of the
  // contents would fail if the order were the other way round.
  auto o = kt::run([&] { OPNFIL(21, "BUSY.TXT", "SFF", "NEW", "RW", 1, iostat); });
  EXPECT_TRUE(o.ended);
  EXPECT_NE(o.console.find("a program to open the same file twice."), std::string::npos);
  EXPECT_EQ(dir.read("BUSY.TXT"), "in use\n");
}

TEST_F(Opnfil, FailedOpenByMode) {
  {
    kt::fresh();
    kt::TempDir dir;
    int iostat = 0;
    auto o = kt::run([&] { OPNFIL(20, "NONE.DAT", "SFF", "OLD", "RO", 2, iostat); });
    EXPECT_FALSE(o.ended);
    EXPECT_EQ(iostat, -1);
    // Mode 2 writes the plain record and still returns the status; mode 0 below prints the framed
    // form and ends the run.
    EXPECT_EQ(o.console, "    C++ error number  6416 has occured.");
  }
  {
    kt::fresh();
    kt::TempDir dir;
    int iostat = 0;
    auto o = kt::run([&] { OPNFIL(20, "NONE.DAT", "SFF", "OLD", "RO", 0, iostat); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.console, "\n*** C++ error number  6416 has occured. ***\n\nReturn code 2\n");
  }
  {
    // The same file on a second unit: the open-twice report ends the run.
    kt::fresh();
    kt::TempDir dir;
    dir.write("A.DAT", "x\n");
    int iostat = 0;
    OPNFIL(20, "A.DAT", "SFF", "OLD", "RO", 1, iostat);
    // The names differ in case but mean one file. Even in mode 1 this error does not come back as
    // a status.
    auto o = kt::run([&] { OPNFIL(21, "a.dat", "SFF", "OLD", "RO", 1, iostat); });
    EXPECT_TRUE(o.ended);
    EXPECT_NE(o.console.find("a program to open the same file twice."), std::string::npos);
  }
}

TEST_F(Opnfil, OpnflxBehavesLikeOpnfil) {
  kt::TempDir dir;
  dir.write("A.DAT", "x\n");
  int iostat = 9;
  OPNFLX(20, "A.DAT", "SFF", "OLD", "RO", 1, iostat);
  EXPECT_EQ(iostat, 0);
  // A refused name returns 2 in mode 0 as well; the run goes on.
  OPNFLX(21, "PROG.EXE", "SFF", "OLD", "RO", 0, iostat);
  EXPECT_EQ(iostat, 2);
  OPNFLX(21, "B.DAT", "SFF", "OLD", "RO", 1, iostat);
  EXPECT_EQ(iostat, -1);
}

TEST(Opnda, StatusesAndAccess) {
  kt::fresh();
  kt::TempDir dir;
  int iostat = 9;
  OPNDA(20, "IFE.BBF", 10, "IFE", "RO", iostat);  // missing: created read-write
  EXPECT_EQ(iostat, 0);
  EXPECT_TRUE(dir.exists("IFE.BBF"));
  std::vector<std::int32_t> buf(128, 7);
  // Succeeds although the access word was RO, because IFE had to create the file.
  DAIO(20, "WRITE", 1, 1, buf.data(), iostat);
  EXPECT_EQ(iostat, 0);
  CLSDEL(20, "KEEP");
  OPNDA(20, "IFE.BBF", 10, "ife", "ro", iostat);  // exists: kept, read only
  EXPECT_EQ(iostat, 0);
  // Still the one record written above, so IFE does not empty a file that it finds.
  EXPECT_EQ(dir.read("IFE.BBF").size(), 512u);
  CLSDEL(20, "KEEP");

  iostat = 9;
  OPNDA(21, "EXT.BBF", 1, "EXT", "RW", iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_FALSE(plat::is_open(21));
  EXPECT_FALSE(dir.exists("EXT.BBF"));

  // The failed open leaves unit 21 free for the NEW open further down.
  OPNDA(21, "NONE.BBF", 1, "OLD", "RW", iostat);
  EXPECT_EQ(iostat, -1);
  EXPECT_FALSE(dir.exists("NONE.BBF"));

  // NEW empties an old, larger file and opens it read-write even with RO.
  dir.write("BIG.BBF", std::string(4096, 'z'));
  OPNDA(21, "  []BIG.BBF", 1, "NEW", "RO", iostat);
  EXPECT_EQ(iostat, 0);
  // Read before any transfer, so it is the open that emptied the file.
  EXPECT_EQ(dir.read("BIG.BBF"), "");
  DAIO(21, "write", 1, 1, buf.data(), iostat);
  EXPECT_EQ(iostat, 0);
  CLSDEL(21, "KEEP");
  EXPECT_EQ(dir.read("BIG.BBF").size(), 512u);
}

TEST(Opnda, ProgrammingErrorsEndTheRun) {
  struct Bad {
    int iu;
    const char* status;
    const char* access;
  };
  // The rows fail on the status word, the access word and, twice, the unit number.
  for (const Bad& b : {Bad{20, "UNK", "RW"}, Bad{20, "NEW", "XX"}, Bad{0, "OLD", "RW"}, Bad{-1, "NEW", "RW"}}) {
    kt::fresh();
    kt::TempDir dir;
    int iostat;
    auto o = kt::run([&] { OPNDA(b.iu, "A.BBF", 1, b.status, b.access, iostat); });
    EXPECT_TRUE(o.ended) << b.status << b.access << b.iu;
    EXPECT_EQ(o.console, kWoe0);
    // The NEW rows would have created the file if the checks came after the open.
    EXPECT_FALSE(dir.exists("A.BBF"));
  }
}

TEST(Daio, RecordsAreLittleEndianWordsAndReadBack) {
  kt::fresh();
  kt::TempDir dir;
  int iostat;
  OPNDA(20, "D.BBF", 4, "NEW", "RW", iostat);
  ASSERT_EQ(iostat, 0);
  std::vector<std::int32_t> out(256);
  // Gives words with differing bytes and both signs: i = 1 is 65537 - 1000000 = -934463. The
  // largest product, 255 * 65537, is far inside the int range.
  for (int i = 0; i < 256; ++i) out[static_cast<std::size_t>(i)] = i * 65537 - 1000000 * (i % 3);
  out[0] = -1;
  out[1] = 0x01020304;
  out[255] = INT32_MIN;
  // Starting at record 3 leaves a gap of two records, and the two written fill bytes 1024 to 2047.
  DAIO(20, "WRITE", 3, 2, out.data(), iostat);
  ASSERT_EQ(iostat, 0);
  CLSDEL(20, "KEEP");
  const std::string bytes = dir.read("D.BBF");
  ASSERT_EQ(bytes.size(), 4u * 512u);
  EXPECT_EQ(bytes.substr(0, 1024), std::string(1024, '\0'));  // records 1 and 2: never written
  EXPECT_EQ(bytes.substr(1024, 8), std::string("\xff\xff\xff\xff\x04\x03\x02\x01", 8));
  // Word 255 stands at 1024 + 4 * 255 = 2044. The explicit length is needed because the literal
  // begins with zero bytes, where a plain C string would end.
  EXPECT_EQ(bytes.substr(2044, 4), std::string("\x00\x00\x00\x80", 4));

  OPNDA(20, "D.BBF", 4, "OLD", "RO", iostat);
  ASSERT_EQ(iostat, 0);
  std::vector<std::int32_t> in(256, 5);
  DAIO(20, "READ", 3, 2, in.data(), iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_EQ(in, out);
  // A transfer past the end stops there; the records before it stay moved.
  std::vector<std::int32_t> part(384, 5);
  // Asks for records 4, 5 and 6 of a file that ends with 4. Record 4 holds out[128] to out[255]
  // and lands in the first 128 words; part[128] keeps its fill value 5.
  DAIO(20, "read", 4, 3, part.data(), iostat);
  EXPECT_EQ(iostat, -6);
  EXPECT_TRUE(std::equal(part.begin(), part.begin() + 128, out.begin() + 128));
  EXPECT_EQ(part[128], 5);
  DAIO(20, "READ  ", 3, 1, in.data(), iostat);  // blank-padded word
  EXPECT_EQ(iostat, 0);
}

TEST(Daio, ModeWordsAndCountsAreChecked) {
  struct Bad {
    const char* mode;
    int irec, nrec;
  };
  // Mixed case, a leading blank, a longer word, and a record number and a count of 0. Only
  // trailing blanks are forgiven.
  for (const Bad& b : {Bad{"Read", 1, 1}, Bad{"Write", 1, 1}, Bad{" READ", 1, 1}, Bad{"READ", 0, 1}, Bad{"WRITE", 1, 0},
                       Bad{"READS", 1, 1}}) {
    kt::fresh();
    kt::TempDir dir;
    int iostat;
    OPNDA(20, "D.BBF", 4, "NEW", "RW", iostat);
    std::vector<std::int32_t> buf(128);
    auto o = kt::run([&] { DAIO(20, b.mode, b.irec, b.nrec, buf.data(), iostat); });
    EXPECT_TRUE(o.ended) << b.mode << b.irec << b.nrec;
    EXPECT_EQ(o.console, kWoe0);
  }
}

TEST(Daioc, TextRecordsAndAShortBuffer) {
  kt::fresh();
  kt::TempDir dir;
  int iostat;
  OPNDA(20, "T.BBF", 4, "NEW", "RW", iostat);
  std::string text(1024, ' ');
  // 26 does not divide 512, so the records differ: the second starts at 512 % 26 = 18, the letter
  // S. Swapped records would show.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('A' + i % 26);
  DAIOC(20, "WRITE", 1, 2, text, iostat);
  EXPECT_EQ(iostat, 0);
  std::string back(1024, '.');
  DAIOC(20, "READ", 1, 2, back, iostat);
  EXPECT_EQ(back, text);
  // Room for one whole record and 188 characters of the next.
  std::string shortText(700, '#');
  auto o = kt::run([&] { DAIOC(20, "READ", 1, 2, shortText, iostat); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(shortText.substr(0, 512), text.substr(0, 512));  // the first record was moved
  EXPECT_EQ(shortText.substr(512), std::string(188, '#'));
}

TEST(Clsdel, DeleteWords) {
  struct Word {
    const char* disp;
    bool deletes;
  };
  // The four accepted spellings and one with trailing blanks delete. The others, down to the empty
  // word, close the unit and keep the file.
  for (const Word& w : {Word{"DEL", true}, Word{"DELETE", true}, Word{"del", true}, Word{"delete", true},
                        Word{"DELETE  ", true}, Word{"Del", false}, Word{"Delete", false}, Word{"DELETED", false},
                        Word{"KEEP", false}, Word{"", false}, Word{" DEL", false}}) {
    kt::fresh();
    kt::TempDir dir;
    dir.write("F.DAT", "x\n");
    int iostat;
    OPNFIL(20, "F.DAT", "SFF", "OLD", "RW", 1, iostat);
    ASSERT_EQ(iostat, 0);
    CLSDEL(20, w.disp);
    EXPECT_FALSE(plat::is_open(20));
    EXPECT_EQ(dir.exists("F.DAT"), !w.deletes) << "'" << w.disp << "'";
  }
}

TEST_F(Opnfil, SmallEntries) {
  EXPECT_TRUE(DAEXTN(20));
  // Positions count from 1, and 0 stands for an all-blank name. Only an empty "[]" is skipped, not
  // "[A]".
  EXPECT_EQ(NAMBEG("A.B"), 1);
  EXPECT_EQ(NAMBEG("   A.B"), 4);
  EXPECT_EQ(NAMBEG("  []A.B"), 5);
  EXPECT_EQ(NAMBEG("[A]B.C"), 1);
  EXPECT_EQ(NAMBEG("    "), 0);
  EXPECT_EQ(code_word("sffxyz"), "SFF");
  EXPECT_EQ(code_word("ro"), "RO ");

  kt::TempDir dir;
  OPNDAU(20, " []U.BBF", 0);
  EXPECT_TRUE(plat::is_open(20));
  EXPECT_TRUE(dir.exists("U.BBF"));
  // A missing directory cannot be created by the open, so this fails and prints the same framed
  // report as OPNFIL in mode 0.
  auto o = kt::run([] { OPNDAU(21, "NODIR/U.BBF", 0); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.console, "\n*** C++ error number  6416 has occured. ***\n\nReturn code 2\n");
}

}  // namespace

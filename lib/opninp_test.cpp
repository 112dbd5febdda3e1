// Opening input files of a given or unknown kind.
#include "lib/opninp.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lib/bbformat.hpp"
#include "lib/bbfsubs.hpp"
#include "lib/lunsubs.hpp"
#include "lib/sssubs.hpp"
#include "platform/platform.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// Has to run after a kt::fresh and before the first OPNINP or IS2IN: IS2IN ends the run through
// WOE(0) while the string store is not set up.
void libini() {
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
}

// The 99s and the ### stand for no real result, so an output that OPNINP leaves unset fails its
// comparison. nameh starts at 0 because it is also an input, and kindout must already have its 3
// characters.
struct Result {
  int iostat = 99;
  std::string kindout = std::string(3, '#');
  int ikey = 99;
  int nameh = 0;
  int exth = 99;
};

// Calls OPNINP read-only with messages on unit 6; nameh goes in as the earlier name and comes back
// in the Result. buf has 256 words whatever lenbuf says, so a smaller lenbuf tries the length
// check without shrinking the array. Names are padded, and cut, to 60 characters.
Result opninp(std::string name, const char* kind, const char* status, bool lopen, bool lstore = false, int nameh = 0,
              int lenbuf = 256) {
  Result r;
  r.nameh = nameh;
  std::string work(132, ' ');
  std::vector<std::int32_t> buf(256);
  name.resize(60, ' ');
  OPNINP(6, name, kind, status, "RO", false, r.iostat, r.kindout, lopen, r.ikey, lstore, r.nameh, r.exth, work,
         buf.data(), lenbuf);
  return r;
}

// The stored string up to its first blank. A string over 40 characters comes back cut, and a
// handle that is not in use, 0 included, ends the run through WOE(0).
std::string stored(int handle) {
  std::string text(40, ' ');
  SSGET(handle, text);
  return text.substr(0, text.find(' '));
}

void write_bbf_file(const std::string& name) {
  kt::BbfContent c;
  c.values = {1.0f, 2.0f};
  kt::write_bbf(name, c);
}

// 910 bytes, ten lines of 22 and thirty of 23, so a guess also meets a text longer than one
// 512-byte block; the short text has only 13.
const std::string kLongText = [] {
  std::string s;
  for (int i = 0; i < 40; ++i) s += "line " + std::to_string(i) + " of a text file\n";
  return s;
}();

using Opninp = kt::FreshTest;

TEST_F(Opninp, GuessOnATextFileGivesSff) {
  for (const std::string& text : {std::string("a short text\n"), kLongText}) {
    for (bool lopen : {true, false}) {
      kt::fresh();
      kt::TempDir dir;
      libini();
      dir.write("DATA.TXT", text);
      Result r = opninp("DATA.TXT", "?", "old", lopen);
      EXPECT_EQ(r.iostat, 0);
      EXPECT_EQ(r.kindout, "SFF");
      EXPECT_EQ(r.ikey, lopen ? 1 : 0) << "the text file's unit when kept open";
      EXPECT_EQ(r.exth, 0);
      EXPECT_EQ(r.nameh, 0);
      EXPECT_EQ(plat::console_text(), "");
      // With end 0 in slot 1, the blocked-binary trial that comes first in a guess has left
      // nothing open.
      EXPECT_EQ(bbf_slot(1).end, 0);
      if (lopen) {
        std::string line(20, ' ');
        EXPECT_EQ(plat::read_record(r.ikey, line), 0);
        EXPECT_EQ(line.substr(0, 6), text.substr(0, 6));
      }
      EXPECT_EQ(dir.read("DATA.TXT"), text);
    }
  }
}

TEST_F(Opninp, GuessOnABlockedBinaryFileGivesBbf) {
  for (bool lopen : {true, false}) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    write_bbf_file("TRACE.BBF");
    std::string before = dir.read("TRACE.BBF");
    Result r = opninp("TRACE.BBF", "?", "OLD", lopen);
    EXPECT_EQ(r.iostat, 0);
    EXPECT_EQ(r.kindout, "BBF");
    EXPECT_EQ(r.ikey, lopen ? 1 : 0);
    EXPECT_EQ(bbf_slot(1).end, lopen ? 4 : 0) << "kept open only with LOPEN";
    EXPECT_EQ(dir.read("TRACE.BBF"), before);
    EXPECT_EQ(plat::console_text(), "");
  }
}

// Six cases, with LSTORE on. Five report the missing file and store no name; the sixth, a text
// check without LOPEN, returns -1 silently and stores it. The kind word sff is given in lower case
// on purpose.
TEST_F(Opninp, MissingFileIsReported) {
  for (const char* kind : {"?", "BBF", "sff"}) {
    for (bool lopen : {true, false}) {
      kt::fresh();
      kt::TempDir dir;
      libini();
      Result r = opninp("MISSING.BBF", kind, "OLD", lopen, true);
      EXPECT_EQ(r.iostat, -1) << kind;
      if (std::string(kind) == "sff" && !lopen) {
        // A text check returns its status unreported and goes on to store the name.
        EXPECT_EQ(plat::console_text(), "");
        EXPECT_EQ(stored(r.nameh), "MISSING.BBF");
      } else {
        EXPECT_EQ(plat::console_text(), kt::records({"", " *** no such file: MISSING.BBF"})) << kind;
        EXPECT_EQ(r.nameh, 0) << "the name is not stored";
      }
      int unit = 0;
      // GETLUN handing out unit 1 shows that the failed open has not kept it.
      GETLUN(unit);
      EXPECT_EQ(unit, 1) << "the unit is given back";
      EXPECT_FALSE(dir.exists("MISSING.BBF"));
    }
  }
}

// The name has 100 characters, too many for the opninp helper, so OPNINP is called directly. The
// 94 reported are all N; the extension drops out of the message.
TEST_F(Opninp, NameInTheReportIsCutTo94) {
  kt::TempDir dir;
  libini();
  std::string name = std::string(96, 'N') + ".BBF";
  std::string padded = name + std::string(20, ' ');
  Result r;
  std::string work(132, ' ');
  std::vector<std::int32_t> buf(256);
  OPNINP(6, padded, "BBF", "OLD", "RO", false, r.iostat, r.kindout, true, r.ikey, false, r.nameh, r.exth, work,
         buf.data(), 256);
  EXPECT_EQ(r.iostat, -1);
  EXPECT_EQ(plat::console_text(), kt::records({"", " *** no such file: " + name.substr(0, 94)}));
}

// A kind given outright does not fall back to text as "?" does: the long text that a guess accepts
// is an error here. KINDOUT is set in spite of the failure, in capitals although bbf went in.
TEST_F(Opninp, TextFileOpenedAsBlockedBinary) {
  for (bool lopen : {true, false}) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    dir.write("DATA.TXT", kLongText);
    Result r = opninp("DATA.TXT", "bbf", "OLD", lopen);
    EXPECT_EQ(r.iostat, -1);
    EXPECT_EQ(r.kindout, "BBF");
    EXPECT_EQ(plat::console_text(), kt::records({"", " *** open error for file= DATA.TXT",
                                                 "     Sorry, but the file doesn t seem to be a KORB style blocked ",
                                                 "     binary data file."}));
    EXPECT_EQ(bbf_slot(1).end, 0);
    EXPECT_EQ(dir.read("DATA.TXT"), kLongText);
  }
}

TEST_F(Opninp, NameWithoutExtensionIsAnOpenError) {
  kt::TempDir dir;
  libini();
  dir.write("NOEXT", "text\n");
  Result r = opninp("NOEXT", "SFF", "OLD", true);
  EXPECT_EQ(r.iostat, -1);
  EXPECT_EQ(r.kindout, "SFF");
  EXPECT_EQ(plat::console_text(), kt::records({"", " *** open error for file= NOEXT"}));
  int unit = 0;
  GETLUN(unit);
  EXPECT_EQ(unit, 1);
}

TEST_F(Opninp, StoresTheNameAndKeepsAMatchingStem) {
  kt::TempDir dir;
  libini();
  write_bbf_file("A.BBF");
  // A.DAT and A.BBF share the stem A, so the earlier handle is returned and the extension BBF is
  // stored beside it. B.DAT below has another stem, so the full name gets its own handle.
  int earlier = IS2IN("A.DAT");
  Result r = opninp("A.BBF", "?", "OLD", false, true, earlier);
  EXPECT_EQ(r.iostat, 0);
  EXPECT_EQ(r.nameh, earlier) << "the earlier stem is kept";
  EXPECT_EQ(stored(r.exth), "BBF");

  int other = IS2IN("B.DAT");
  r = opninp("A.BBF", "?", "OLD", false, true, other);
  EXPECT_NE(r.nameh, other);
  EXPECT_EQ(stored(r.nameh), "A.BBF");
  EXPECT_EQ(stored(r.exth), "BBF");

  // Storing needs a point in the name but no extension after it, so this name passes and leaves
  // EXTH 0.
  dir.write("T.", "text\n");
  r = opninp("T.", "?", "OLD", false, true);
  EXPECT_EQ(r.iostat, 0);
  EXPECT_EQ(stored(r.nameh), "T.");
  EXPECT_EQ(r.exth, 0) << "no extension after the point";

  r = opninp("A.BBF", "?", "OLD", false, false, earlier);
  EXPECT_EQ(r.nameh, 0) << "nothing stored without LSTORE";
  EXPECT_EQ(r.exth, 0);
}

// The file itself opens; it is the storing that needs a point. The console therefore holds the
// WOE(0) text alone, with no open error before it.
TEST_F(Opninp, StoredNameWithoutPointEndsTheRun) {
  kt::TempDir dir;
  libini();
  write_bbf_file("TRACE");
  kt::Outcome o = kt::run([] { opninp("TRACE", "?", "OLD", true, true); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console, kt::kWoeZero);
}

TEST_F(Opninp, NewBlockedBinaryFile) {
  kt::TempDir dir;
  libini();
  Result r;
  std::string work(132, ' ');
  std::vector<std::int32_t> buf(300);
  std::string name = "NEW.BBF";
  OPNINP(6, name, "BBF", "NEW", "RW", false, r.iostat, r.kindout, true, r.ikey, false, r.nameh, r.exth, work,
         buf.data(), 300);
  EXPECT_EQ(r.iostat, 0);
  ASSERT_EQ(r.ikey, 1);
  EXPECT_EQ(BBFBLK(-5, r.ikey), 3);
  EXPECT_EQ(bbf_slot(r.ikey).end, 13) << "1 integer, 1 real, 0 text and 10 data blocks";
  BBFCLS(r.ikey, "KEEP");
  // Two blocks of 512 bytes, although 12 are laid out: the ten data blocks take no room on disk
  // while nothing is written to them.
  EXPECT_EQ(dir.read("NEW.BBF").size(), 1024u);
}

// With STATUS NEW and no LOPEN the answer is 0 whether or not the file exists. OLD.BBF is not even
// blocked-binary, yet it is neither reported nor touched.
TEST_F(Opninp, CheckingANewFileNeverCreatesOne) {
  kt::TempDir dir;
  libini();
  Result r;
  std::string work(132, ' ');
  std::vector<std::int32_t> buf(256);
  OPNINP(6, "OUT.BBF", "BBF", "NEW", "RW", false, r.iostat, r.kindout, false, r.ikey, false, r.nameh, r.exth, work,
         buf.data(), 256);
  EXPECT_EQ(r.iostat, 0);
  EXPECT_EQ(r.ikey, 0);
  EXPECT_FALSE(dir.exists("OUT.BBF"));
  dir.write("OLD.BBF", "hello\n");
  OPNINP(6, "OLD.BBF", "BBF", "NEW", "RW", false, r.iostat, r.kindout, false, r.ikey, false, r.nameh, r.exth, work,
         buf.data(), 256);
  EXPECT_EQ(r.iostat, 0);
  EXPECT_EQ(dir.read("OLD.BBF"), "hello\n") << "an existing file is left as it is";
  EXPECT_EQ(bbf_slot(1).end, 0);
  EXPECT_EQ(plat::console_text(), "");
}

TEST_F(Opninp, ProgramErrorsEndTheRun) {
  struct Case {
    const char* what;
    const char* kind;
    const char* status;
    bool lopen;
    int lenbuf;
  };
  // A.BBF is a good file in each round, so only the arguments can end the run. 255 is one below
  // the least length allowed, and the third case shows that a check without LOPEN needs the full
  // length too.
  const Case cases[] = {
      {"a guess for a new file", "?", "NEW", true, 256},
      {"a guessed blocked-binary file with a work array below 256", "?", "OLD", true, 255},
      {"a blocked-binary file with a work array below 256", "BBF", "OLD", false, 100},
  };
  for (const Case& c : cases) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    write_bbf_file("A.BBF");
    kt::Outcome o = kt::run([&] { opninp("A.BBF", c.kind, c.status, c.lopen, false, 0, c.lenbuf); });
    EXPECT_TRUE(o.ended) << c.what;
    EXPECT_EQ(o.status, 2) << c.what;
    EXPECT_EQ(o.console, kt::kWoeZero) << c.what;
  }
}

TEST_F(Opninp, UnsupportedRealFormatEndsTheRunDuringTheGuess) {
  kt::TempDir dir;
  libini();
  // Two blocks of 512 bytes built by hand: 256 little-endian 16-bit integers, then the reals. The
  // loop fills all the integers first, and the lines after it overwrite the few that matter.
  std::string bytes(1024, '\0');
  std::uint8_t b[4];
  for (int w = 0; w < 256; ++w) {
    bbf::put_le16(b, 0x8000u);
    bytes[2 * static_cast<std::size_t>(w)] = static_cast<char>(b[0]);
    bytes[2 * static_cast<std::size_t>(w) + 1] = static_cast<char>(b[1]);
  }
  bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0;  // no extra integer blocks, no text
  bytes[60] = 1;                                  // one data block
  bytes[61] = 0;
  bbf::put_le32(b, bbf::kIeeeSmallUndefBits);  // real word 2: stored C8 AA 20 80
  for (int k = 0; k < 4; ++k) bytes[512 + 4 + static_cast<std::size_t>(k)] = static_cast<char>(b[k]);
  dir.write("ODD.BBF", bytes);
  for (bool lopen : {true, false}) {
    kt::fresh();
    libini();
    kt::Outcome o = kt::run([&] { opninp("ODD.BBF", "?", "OLD", lopen); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.console,
              "\n*** WOE: abnormal end.\n    Sorry, but GCC PC version of WOE is unable to generate trace-back "
              "here.\n\n    Ending run in subroutine WOE.\n\nReturn code 2\n");
  }
  // As a program's run: exit status 2.
  kt::fresh();
  char arg0[] = "prog";
  char* argv[] = {arg0, nullptr};
  int status = plat::run_program(1, argv, [] {
    libini();
    opninp("ODD.BBF", "?", "OLD", true);
  });
  EXPECT_EQ(status, 2);
  EXPECT_NE(plat::console_text().find("Ending run in subroutine WOE."), std::string::npos);
}

}  // namespace

namespace {

TEST_F(Opninp, MalformedFilesAreTakenOrReportedOrEndTheRunCleanly) {
  // The fixed seed gives the same 300 files and choices each time. The file, guess and lopen draw
  // from one generator in this order, so an added or moved draw changes the cases after it.
  std::mt19937 rng(94);
  for (int i = 0; i < 300; ++i) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    const std::string bytes = kt::malformed_bbf(rng);
    dir.write("R.BBF", bytes);
    const bool guess = rng() % 2 == 0;
    const bool lopen = rng() % 2 == 0;
    const std::string what = "file " + std::to_string(i) + (guess ? " ?" : " BBF") + (lopen ? " open" : " check");
    Result r;
    kt::Outcome o = kt::run([&] { r = opninp("R.BBF", guess ? "?" : "BBF", "OLD", lopen, true); });
    EXPECT_EQ(dir.read("R.BBF"), bytes) << what << ": an input file is never changed";
    // An ended run is accepted if it closes with return code 2. The assignment to r has then not
    // happened, so the checks on it are skipped.
    if (o.ended) {
      EXPECT_EQ(o.status, 2) << what;
      // The closing line has 14 characters with its newline. The size is tested first because the
      // subtraction would wrap round on a shorter text.
      EXPECT_TRUE(o.console.size() >= 14 && o.console.substr(o.console.size() - 14) == "Return code 2\n")
          << what << ": " << o.console;
      continue;
    }
    if (r.iostat == 0) {
      EXPECT_TRUE(r.kindout == "BBF" || (guess && r.kindout == "SFF")) << what << ": " << r.kindout;
      EXPECT_EQ(plat::console_text(), "") << what;
      EXPECT_EQ(stored(r.nameh), "R.BBF") << what;
      EXPECT_EQ(r.ikey, lopen ? 1 : 0) << what;
    } else {
      EXPECT_FALSE(guess) << what << ": anything that is not blocked-binary opens as text";
      EXPECT_EQ(r.iostat, -1) << what;
      EXPECT_EQ(plat::console_text(), kt::records({"", " *** open error for file= R.BBF",
                                                   "     Sorry, but the file doesn t seem to be a KORB style blocked ",
                                                   "     binary data file."}))
          << what;
    }
    // The one case left out is a blocked-binary file opened with LOPEN, where slot 1 is still in
    // use.
    if (!lopen || r.kindout == "SFF" || r.iostat != 0) {
      EXPECT_EQ(bbf_slot(1).end, 0) << what;
    }
  }
}

}  // namespace

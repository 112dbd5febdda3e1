// Blocked-binary file access: creation, reopen checks, real formats,
// positions, transfers, header checks, slots and close dispositions.
#include "lib/bbfsubs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lib/bbformat.hpp"
#include "lib/lunsubs.hpp"
#include "lib/sssubs.hpp"
#include "platform/platform.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// A string shorter than the prefix compares unequal, so it gives false without a length test.
bool starts_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Puts the library in its starting state, with the slots free and the next unit number 1; the
// tests rely on both. The five values LIBINI returns are not used.
void libini() {
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
}

// The block counts of the four file regions: inputs when a file is created, outputs when an old
// one is opened.
struct Counts {
  int nint = 0, nreal = 0, ntext = 0, ndata = 0;
};

// Opens through BBFOPN with the smallest work array it accepts, 256 words. The result is the slot
// number, or the negative status of a failed open; C is filled in when an old file is accepted.
int open_file(const std::string& name, Counts& c, const char* status = "OLD", const char* access = "RW") {
  std::vector<std::int32_t> work(256);
  int key = 0;
  BBFOPN(key, c.nint, c.nreal, c.ntext, c.ndata, work.data(), 256, name, status, access);
  return key;
}

// The counts go into a local copy, so the caller gets back just the key.
int create(const std::string& name, int nint, int nreal, int ntext, int ndata) {
  Counts c{nint, nreal, ntext, ndata};
  return open_file(name, c, "NEW", "RW");
}

// Raw file bytes: block B (from 1) of a file.
struct RawFile {
  std::string bytes;
  explicit RawFile(int blocks) : bytes(static_cast<std::size_t>(blocks) * 512, '\0') {}
  // Block and word numbers start at 1. Word 31 of block 1 lies at byte 0 * 512 + 2 * 30 = 60. The
  // cast keeps the low 16 bits, so -32768 is stored as 00 80.
  void word16(int block, int w, int v) {
    std::uint8_t b[2];
    bbf::put_le16(b, static_cast<std::uint16_t>(v));
    std::size_t at = static_cast<std::size_t>(block - 1) * 512 + 2 * static_cast<std::size_t>(w - 1);
    bytes[at] = static_cast<char>(b[0]);
    bytes[at + 1] = static_cast<char>(b[1]);
  }
  // The same addressing with 4-byte words: word 2 of block 3 lies at byte 2 * 512 + 4 = 1028.
  // Taking the raw pattern lets a test store VAX words and NaNs unchanged.
  void word32(int block, int w, std::uint32_t v) {
    std::uint8_t b[4];
    bbf::put_le32(b, v);
    std::size_t at = static_cast<std::size_t>(block - 1) * 512 + 4 * static_cast<std::size_t>(w - 1);
    for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<char>(b[k]);
  }
  void real(int block, int w, float x) { word32(block, w, bbf::float_bits(x)); }
  // A first integer header block: every word -32768 but the counts.
  void int_header(int w1, int w2, int w31, int marker = -32768) {
    // The fill has to come first, because the counts and the marker then overwrite four of these
    // words.
    for (int w = 1; w <= 256; ++w) word16(1, w, -32768);
    word16(1, 1, w1);
    word16(1, 2, w2);
    word16(1, 3, marker);
    word16(1, 31, w31);
  }
  void real_header(int block, std::uint32_t w1, std::uint32_t w2) {
    // The marker fills the block before word 1 gets its count; the marker in word 2 is what tells
    // the reader which real format the file has.
    for (int w = 1; w <= 128; ++w) word32(block, w, w2);
    word32(block, 1, w1);
    word32(block, 2, w2);
  }
};

// The bytes of a new file with NINT 2, NREAL 1, NTEXT 1, NDATA 10.
std::string golden_new_file() {
  // Four blocks are enough: two integer, one real and one text. The ten data blocks are announced
  // in the header but not written when the file is created.
  RawFile f(4);
  // Word 1 holds NINT - 1, so 2 integer blocks are stored as 1.
  f.int_header(1, 1, 10);
  for (int w = 1; w <= 256; ++w) f.word16(2, w, -32768);
  f.real_header(3, 0x00000000u, 0x7effc99eu);
  // Stored low byte first, 0x20 is one blank followed by three NULs.
  for (int w = 1; w <= 128; ++w) f.word32(4, w, 0x00000020u);
  return f.bytes;
}

TEST(BbfCreate, GoldenLayoutOfANewFile) {
  kt::fresh();
  kt::TempDir dir;
  dir.write("GOLD.BBF", std::string(20000, 'x'));  // an older, larger file of that name
  libini();
  // The regions follow one another: integer headers in blocks 1 and 2, the real header in 3, text
  // in 4 and data in 5 to 14, which makes 15 the end block.
  int key = create("GOLD.BBF", 2, 1, 1, 10);
  EXPECT_EQ(key, 1);
  EXPECT_EQ(BBFBLK(-1, key), 1);
  EXPECT_EQ(BBFBLK(-2, key), 1);
  EXPECT_EQ(BBFBLK(-3, key), 3);
  EXPECT_EQ(BBFBLK(-4, key), 4);
  EXPECT_EQ(BBFBLK(-5, key), 5);
  // BBFBLK gives the last block for code -6, one less than the end block held in the slot.
  EXPECT_EQ(BBFBLK(-6, key), 14);
  EXPECT_EQ(bbf_slot(key).end, 15);
  EXPECT_EQ(BBFIUD(key), -32768);
  EXPECT_EQ(BBFRUD(key), 1.7E+38f);
  BBFCLS(key, "KEEP");
  EXPECT_EQ(key, 0);
  std::string bytes = dir.read("GOLD.BBF");
  // 4 blocks * 512 bytes = 2048; a larger size would mean that part of the 20000 old bytes had
  // survived.
  ASSERT_EQ(bytes.size(), 2048u) << "none of the older file's blocks are kept";
  EXPECT_EQ(bytes, golden_new_file());
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x01\x00\x01\x00\x00\x80", 6));
  // Word 31, the data count 10, starts at byte 2 * 30 = 60.
  EXPECT_EQ(bytes.substr(60, 2), std::string("\x0a\x00", 2));
  EXPECT_EQ(bytes.substr(1024, 8), std::string("\x00\x00\x00\x00\x9e\xc9\xff\x7e", 8));
  EXPECT_EQ(bytes.substr(1536, 8), std::string("\x20\x00\x00\x00\x20\x00\x00\x00", 8));

  Counts c;
  // Lower case works because the status and access words are upper-cased before they are compared.
  key = open_file("GOLD.BBF", c, "old", "ro");
  EXPECT_EQ(key, 1) << "the slot of a closed file is taken again";
  EXPECT_EQ(c.nint, 2);
  EXPECT_EQ(c.nreal, 1);
  EXPECT_EQ(c.ntext, 1);
  EXPECT_EQ(c.ndata, 10);
  EXPECT_EQ(BBFBLK(-5, key), 5);
  EXPECT_EQ(bbf_slot(key).end, 15);
  EXPECT_EQ(bbf_slot(key).format, 0);
  EXPECT_EQ(BBFIUD(key), -32768);
  EXPECT_EQ(BBFRUD(key), 1.7E+38f);
  // A fresh text block reads as one blank and NULs in each group of four.
  std::vector<std::int32_t> text(128);
  int ndone = 0;
  // 512 characters make one block, and four characters share a word, so 128 words are enough for
  // the buffer.
  BBFIO(key, "read", -4, "H", text.data(), 512, ndone);
  EXPECT_EQ(ndone, 512);
  EXPECT_EQ(text[0], 0x20);
  EXPECT_EQ(text[127], 0x20);
  BBFCLS(key, "keep");
  EXPECT_EQ(plat::console_text(), "");
}

TEST(BbfCreate, OnlyLowerLimitsWhenCreating) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  // Creation accepts counts that a later open refuses. An old file needs NINT - 1 + NTEXT + NDATA
  // above 0, and here that sum is 0; the three real blocks do not count towards it.
  int key = create("R3.BBF", 1, 3, 0, 0);
  ASSERT_EQ(key, 1);
  BBFCLS(key, "KEEP");
  EXPECT_EQ(dir.read("R3.BBF").size(), 2048u);
  Counts c;
  EXPECT_EQ(open_file("R3.BBF", c), -3) << "no integer extension, text or data blocks";
  // The counts are checked before a slot or unit is taken and before the file is opened, which is
  // why no BAD.BBF may appear.
  for (auto counts : {Counts{0, 1, 0, 0}, Counts{1, 0, 0, 1}, Counts{1, 1, -1, 1}, Counts{1, 1, 0, -1}}) {
    kt::Outcome o = kt::run([&] { open_file("BAD.BBF", counts, "NEW"); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_FALSE(dir.exists("BAD.BBF"));
  }
}

// Runs each header through an open and checks the key, the counts and that a refusal leaves
// nothing behind. Values just outside a limit stand beside the largest accepted ones, such as 51
// and 50 in word 1.
TEST(BbfOpen, RefusalTable) {
  struct Case {
    const char* what;
    RawFile file;
    int key;  // -3 refused, 1 accepted
    Counts want;
  };
  // REALBLOCK must be the block after the integer headers, where the open looks for the real
  // header. With word 1 = 50 there are 51 integer blocks, so it is 52. For word 1 = 51 a good
  // header is put in block 53, so that the count itself causes the refusal.
  auto file = [](int blocks, int w1, int w2, int w31, std::uint32_t r1, std::uint32_t r2, int realblock = 2) {
    RawFile f(blocks);
    f.int_header(w1, w2, w31);
    f.real_header(realblock, r1, r2);
    return f;
  };
  const std::uint32_t undef = bbf::kIeeeUndefBits;
  RawFile shortfile = file(2, 0, 0, 1, 0, undef);
  // This cuts into the second block, so the integer header can still be read and the real header
  // cannot.
  shortfile.bytes.resize(1000);
  RawFile onlyint = file(2, 0, 0, 1, 0, undef);
  onlyint.bytes.resize(512);
  // A count equal to the file's integer marker stands for 0, so NTEXT -32768 is read as no text
  // blocks.
  RawFile textmarker = file(2, 0, -32768, 1, 0, undef);
  RawFile othermarker = file(2, 7, 7, 2, 0, undef);
  // With the marker changed to 7, the 7s in words 1 and 2 read as 0, giving NINT 1 and NTEXT 0,
  // while the 2 in word 31 stays a real count.
  othermarker.word16(1, 3, 7);
  std::vector<Case> cases = {
      {"counts summing to 0", file(2, 0, 0, 0, 0, undef), -3, {}},
      {"NDATA 5001", file(2, 0, 0, 5001, 0, undef), -3, {}},
      {"NTEXT 51", file(2, 0, 51, 0, 0, undef), -3, {}},
      {"word 1 = 51", file(53, 51, 0, 0, 0, undef, 53), -3, {}},
      {"a negative count", file(2, 0, -1, 5, 0, undef), -3, {}},
      {"real count 51.0", file(2, 0, 0, 1, bbf::float_bits(51.0f), undef), -3, {}},
      {"real count -1.0", file(2, 0, 0, 1, bbf::float_bits(-1.0f), undef), -3, {}},
      {"real count NaN", file(2, 0, 0, 1, 0x7fc00000u, undef), -3, {}},
      {"marker 0.0", file(2, 0, 0, 1, 0, 0), -3, {}},
      {"an unknown marker", file(2, 0, 0, 1, 0, bbf::float_bits(-12345.0f)), -3, {}},
      {"a file shorter than 1024 bytes", shortfile, -3, {}},
      {"only an integer header block", onlyint, -3, {}},
      {"word 1 = 50", file(52, 50, 0, 0, 0, undef, 52), 1, {51, 1, 0, 0}},
      {"NDATA 5000, NTEXT 50", file(2, 0, 50, 5000, bbf::float_bits(50.0f), undef), 1, {1, 51, 50, 5000}},
      {"real count 2.9", file(2, 0, 0, 1, bbf::float_bits(2.9f), undef), 1, {1, 3, 0, 1}},
      {"real count equal to the marker", file(2, 0, 0, 1, undef, undef), 1, {1, 1, 0, 1}},
      {"NTEXT holding the marker", textmarker, 1, {1, 1, 0, 1}},
      {"counts holding another marker", othermarker, 1, {1, 1, 0, 2}},
  };
  for (Case& c : cases) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    dir.write("F.BBF", c.file.bytes);
    Counts got;
    // An open reads the first integer and first real header blocks and no data. That is why a file
    // of 2 blocks which announces 5000 data blocks is accepted.
    int key = open_file("F.BBF", got, "OLD", "RO");
    EXPECT_EQ(key, c.key) << c.what;
    if (key > 0) {
      EXPECT_EQ(got.nint, c.want.nint) << c.what;
      EXPECT_EQ(got.nreal, c.want.nreal) << c.what;
      EXPECT_EQ(got.ntext, c.want.ntext) << c.what;
      EXPECT_EQ(got.ndata, c.want.ndata) << c.what;
      BBFCLS(key, "KEEP");
    }
    // Refused or closed: the slot and its unit are free again.
    EXPECT_EQ(bbf_slot(1).end, 0) << c.what;
    // The lowest unit comes back as 1 only if the open or the close released the one it had taken.
    int unit = 0;
    GETLUN(unit);
    EXPECT_EQ(unit, 1) << c.what;
    EXPECT_EQ(dir.read("F.BBF"), c.file.bytes) << c.what << ": the file is kept as it was";
    EXPECT_EQ(plat::console_text(), "") << c.what;
  }
}

TEST(BbfOpen, OtherIntegerMarkerIsTheFilesMarker) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  RawFile f(2);
  // The marker is read from word 3. The counts 0, 0 and 3 differ from it, so they are taken as
  // they stand.
  f.int_header(0, 0, 3, -9999);
  f.real_header(2, 0, bbf::kIeeeUndefBits);
  dir.write("M.BBF", f.bytes);
  Counts c;
  int key = open_file("M.BBF", c);
  ASSERT_EQ(key, 1);
  EXPECT_EQ(BBFIUD(key), -9999);
}

TEST(BbfOpen, UnsupportedIeeeMarkerEndsTheRun) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  RawFile f(2);
  f.int_header(0, 0, 1);
  // This marker is recognised as one that is not supported. Unlike an unknown marker, which gives
  // -3, it ends the run inside the open, so no key comes back.
  f.real_header(2, 0, bbf::kIeeeSmallUndefBits);
  dir.write("S.BBF", f.bytes);
  kt::Outcome o = kt::run([&] {
    Counts c;
    open_file("S.BBF", c);
  });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  // Just the start of the console text is compared.
  EXPECT_TRUE(starts_with(o.console, kt::records({"", " *** WOE: abnormal end."}))) << o.console;
}

TEST(BbfOpen, NameFromHandles) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  kt::BbfContent content;
  content.values = {1.0f};
  kt::write_bbf("X.BBF", content);
  // The names are passed as string handles from IS2IN; BBFOSS builds the file name from them and
  // then follows the same path as BBFOPN.
  int nameh = IS2IN("X.DAT");
  int exth = IS2IN("BBF");
  std::vector<std::int32_t> work(256);
  Counts c;
  int key = 0;
  BBFOSS(key, c.nint, c.nreal, c.ntext, c.ndata, work.data(), 256, nameh, exth, "old", "ro");
  EXPECT_EQ(key, 1) << "the extension is replaced";
  EXPECT_EQ(c.ndata, 1);
  BBFCLS(key, "KEEP");
  // X.DAT does not exist, so the open fails with -1. The same name handle serves both calls, which
  // also shows that the first one left it unchanged.
  BBFOSS(key, c.nint, c.nreal, c.ntext, c.ndata, work.data(), 256, nameh, 0, "old", "ro");
  EXPECT_EQ(key, -1) << "without an extension handle the name is X.DAT";
  EXPECT_EQ(plat::console_text(), "");
}

TEST(BbfOpen, MissingFileLeavesSlotAndUnitFree) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  Counts c;
  // When the open itself fails, BBFOCR releases the unit and returns the status before it marks
  // the slot as in use.
  EXPECT_EQ(open_file("NONE.BBF", c, "old", "ro"), -1);
  EXPECT_EQ(bbf_slot(1).end, 0);
  int unit = 0;
  GETLUN(unit);
  EXPECT_EQ(unit, 1);
  EXPECT_FALSE(dir.exists("NONE.BBF"));
}

// Misuse by the calling program ends the run with status 2, unlike an unusable file, which is
// reported through the key.
TEST(BbfOpen, ProgramErrorsEndTheRun) {
  struct Case {
    const char* what;
    int lenbuf;
    const char* status;
    const char* access;
  } cases[] = {
      {"work array below 256", 255, "OLD", "RO"},
      {"status word", 256, "UNK", "RO"},
      {"access word", 256, "OLD", "RX"},
      {"access word on a new file", 256, "NEW", "R"},
  };
  for (const Case& c : cases) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    // BBFOCR tests the access word after the file is opened and the headers of an old file are
    // read. The file must therefore exist for the RX case to reach that test.
    int made = create("A.BBF", 1, 1, 0, 1);
    BBFCLS(made, "KEEP");
    std::vector<std::int32_t> work(256);
    kt::Outcome o = kt::run([&] {
      // These counts are valid for a new file, so in the last case nothing but the access word can
      // end the run.
      int key = 0, ni = 1, nr = 1, nt = 0, nd = 1;
      BBFOPN(key, ni, nr, nt, nd, work.data(), c.lenbuf, "A.BBF", c.status, c.access);
    });
    EXPECT_TRUE(o.ended) << c.what;
    EXPECT_EQ(o.status, 2) << c.what;
    EXPECT_EQ(o.console, kt::kWoeZero) << c.what;
  }
}

// A VAX file: real header and one data block in VAX F-floating form.
RawFile vax_file(std::uint32_t marker, std::uint32_t datum) {
  RawFile f(3);
  f.int_header(0, 0, 1);
  f.real_header(2, 0, marker);
  for (int w = 1; w <= 128; ++w) f.word32(3, w, datum);
  return f;
}

TEST(BbfVax, MarkersGiveCodeTwoAndDataAreConverted) {
  for (std::uint32_t marker : {bbf::kVaxUndefBits, bbf::kVaxSmallUndefBits}) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    dir.write("V.BBF", vax_file(marker, 0x00004080u).bytes);  // VAX 1.0: stored 80 40 00 00
    Counts c;
    int key = open_file("V.BBF", c, "OLD", "RO");
    ASSERT_EQ(key, 1);
    EXPECT_EQ(bbf_slot(key).format, 2);
    // Both VAX markers are converted to the one IEEE marker, so callers compare with a single
    // value whichever of them the file holds.
    EXPECT_EQ(bbf::float_bits(BBFRUD(key)), bbf::kIeeeUndefBits);
    EXPECT_EQ(c.nreal, 1);
    // The starting value differs from the expected 1.0, so an element that was not filled would
    // show.
    std::vector<float> data(128, -5.0f);
    int ndone = 0;
    // A kind counts by its first letter in either case, so "float" means F.
    BBFIO(key, "READ", -5, "float", data.data(), 128, ndone);
    EXPECT_EQ(ndone, 128);
    for (float x : data) EXPECT_EQ(x, 1.0f);
  }
}

// Checks single VAX words at the edges of the format as they come through a whole file read, not
// just through the conversion function.
TEST(BbfVax, SmallAndReservedValuesInAFile) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  RawFile f = vax_file(bbf::kVaxUndefBits, 0);
  // Stored words and the IEEE bits they must become. For 0x00000100 the exponent field is 0x0100
  // >> 7 = 2, so the value is 0.5 * 2**(2 - 128) = 2**-127, whose IEEE bits are 0x00400000.
  struct Case {
    std::uint32_t vax;
    std::uint32_t ieee;
  } cases[] = {
      {0x00000000u, 0x00000000u},  // zero
      {0x00000080u, 0x00000000u},  // exponent 1, fraction 0, word 2 zero: 0.0 as stored
      {0x00008000u, 0x7effc99eu},  // reserved operand
      {0x12340000u, 0x00000000u},  // exponent 0, sign 0
      {0x00010080u, 0x00200000u},  // exponent 1: nearest denormal
      {0x00000100u, 0x00400000u},  // exponent 2: 2**-127
      {0x00008180u, 0x80800000u},  // exponent 3: -2**-126
      {0xab1e8082u, 0x7effc99eu},  // the VAX -3.0E-39 marker
  };
  int w = 1;
  for (const Case& c : cases) f.word32(3, w++, c.vax);
  dir.write("V.BBF", f.bytes);
  Counts cn;
  int key = open_file("V.BBF", cn, "OLD", "RO");
  ASSERT_EQ(key, 1);
  // Reading the reals into integer words keeps their bits visible, so a zero of the wrong sign or
  // a wrong denormal would fail.
  std::vector<std::int32_t> data(128);
  int ndone = 0;
  BBFIO(key, "READ", -5, "F", data.data(), 128, ndone);
  w = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(data[static_cast<std::size_t>(w)]), c.ieee) << std::hex << c.vax;
    ++w;
  }
}

TEST(BbfVax, WritingKeepsTheFileVaxAndReadsBackTheSameValues) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  dir.write("V.BBF", vax_file(bbf::kVaxUndefBits, 0x00004080u).bytes);
  Counts c;
  int key = open_file("V.BBF", c, "OLD", "RW");
  ASSERT_EQ(key, 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 2.5 fills the rest of the block, since transfers move whole blocks of 128 reals.
  std::vector<float> out(128, 2.5f);
  std::vector<float> in = {1.0f, -3.0f, 0.0f,     -0.0f,     1.0E-39f, 5.0E-39f, nan,
                           inf,  -inf,  3.0E+38f, -1.5E+37f, 1.7E+38f, 1.0E-38f, std::ldexp(1.0f, -128)};
  // What each input becomes after a trip through the file. 1.0E-39 lies below 2**-128 and turns
  // into 0.0, while 5.0E-39 lies above it and is kept. 3.0E+38 is not below 2**127, about
  // 1.7014E+38, so like NaN and the infinities it becomes the undefined marker.
  std::vector<float> want = {1.0f,     -3.0f,    0.0f,     0.0f,      0.0f,     5.0E-39f, 1.7E+38f,
                             1.7E+38f, 1.7E+38f, 1.7E+38f, -1.5E+37f, 1.7E+38f, 1.0E-38f, std::ldexp(1.0f, -128)};
  std::copy(in.begin(), in.end(), out.begin());
  // Kept for comparison, because BBFIO must convert a copy of the caller's reals and not the array
  // itself.
  std::vector<float> before = out;
  int ndone = 0;
  BBFIO(key, "WRITE", -5, "F", out.data(), 128, ndone);
  EXPECT_EQ(ndone, 128);
  for (std::size_t i = 0; i < out.size(); ++i)
    EXPECT_EQ(bbf::float_bits(out[i]), bbf::float_bits(before[i])) << "the caller's reals stay IEEE";
  BBFCLS(key, "KEEP");
  std::string bytes = dir.read("V.BBF");
  ASSERT_EQ(bytes.size(), 1536u);
  EXPECT_EQ(bytes.substr(1024, 4), std::string("\x80\x40\x00\x00", 4)) << "1.0 written in VAX form";
  EXPECT_EQ(bytes.substr(1032, 4), std::string("\0\0\0\0", 4));
  EXPECT_EQ(bytes.substr(1036, 4), std::string("\0\0\0\0", 4)) << "-0.0 becomes four zero bytes";
  EXPECT_EQ(bytes.substr(1048, 4), std::string("\xff\x7f\x9e\xc9", 4)) << "NaN becomes the VAX marker";

  key = open_file("V.BBF", c, "OLD", "RW");
  ASSERT_EQ(key, 1);
  std::vector<float> back(128);
  BBFIO(key, "READ", -5, "F", back.data(), 128, ndone);
  EXPECT_EQ(ndone, 128);
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(back[i], want[i]) << i;
  EXPECT_EQ(back[100], 2.5f);
  // Written back and read again: the same values.
  BBFIO(key, "WRITE", -5, "F", back.data(), 128, ndone);
  std::vector<float> again(128);
  // The first write may change a value, but what was read back is already a VAX value, so a second
  // trip has to keep its bits.
  BBFIO(key, "READ", -5, "F", again.data(), 128, ndone);
  for (std::size_t i = 0; i < 128; ++i) EXPECT_EQ(bbf::float_bits(again[i]), bbf::float_bits(back[i])) << i;
  // The real header is checked against the caller's IEEE values.
  std::vector<float> header(128);
  BBFIO(key, "READ", -3, "F", header.data(), 128, ndone);
  EXPECT_EQ(header[0], 0.0f);
  EXPECT_EQ(header[1], 1.7E+38f);
  // The count check sees the IEEE words before they are converted: 0.0 gives 0 + 1 = 1 real block,
  // which agrees with the file. The marker then goes out in VAX form again.
  BBFIO(key, "WRITE", -3, "F", header.data(), 128, ndone);
  BBFCLS(key, "KEEP");
  EXPECT_EQ(dir.read("V.BBF").substr(512, 8), std::string("\0\0\0\0\xff\x7f\x9e\xc9", 8));
}

TEST(BbfFloatArray, OnlyRealBlocks) {
  kt::TempDir dir;
  dir.write("V.BBF", vax_file(bbf::kVaxUndefBits, 0x00004080u).bytes);
  for (const char* kind : {"H", "I", "4"}) {
    SCOPED_TRACE(kind);
    kt::fresh();
    libini();
    Counts c;
    int key = open_file("V.BBF", c, "OLD", "RO");
    ASSERT_GT(key, 0);
    std::vector<float> data(128, 0.0f);
    int ndone = 0;
    // 512 values would overrun the 128 floats, but the kind is tested before the array is touched,
    // so the run ends first.
    kt::Outcome o = kt::run([&] { BBFIO(key, "READ", -5, kind, data.data(), 512, ndone); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
  }
}

// Checks BBFPSN alone, with no transfer: which block a number or code names, how many blocks may
// move, and where the current and end blocks are left.
TEST(BbfPosition, Table) {
  struct Case {
    int iblk;
    const char* mode;
    int n;
    // Expected results for a file whose end block is 15. A read of 10 from block 12 would reach
    // 22, so it is cut to 15 - 12 = 3. A write of 1 at block 15 reaches 16 and raises the end to
    // max(15 + 5, 16) = 20, whereas 10 from block 18 give max(20, 28) = 28.
    int jblk, nout, current, end;
  } cases[] = {
      {-1, "READ", 1, 1, 1, 2, 15},      {-2, "read", 2, 1, 2, 3, 15},    {-3, "READ", 1, 3, 1, 4, 15},
      {-4, "POS", 0, 4, 0, 4, 15},       {-5, "READ", 10, 5, 10, 15, 15}, {-5, "READ", 12, 5, 10, 15, 15},
      {12, "READ", 10, 12, 3, 15, 15},   {-6, "READ", 1, 15, 0, 15, 15},  {20, "READ", 1, 15, 0, 15, 15},
      {-6, "pos", 0, 15, 0, 15, 15},     {99, "POS", 0, 15, 0, 15, 15},   {7, "POS", 0, 7, 0, 7, 15},
      {-6, "WRITE", 1, 15, 1, 16, 20},   {14, "WRITE", 1, 14, 1, 15, 15}, {14, "WRITE", 3, 14, 3, 17, 20},
      {18, "write", 10, 18, 10, 28, 28}, {30, "WRITE", 0, 30, 0, 30, 30},
  };
  for (const Case& c : cases) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    int key = create("P.BBF", 2, 1, 1, 10);
    ASSERT_EQ(key, 1);
    int n = c.n, jblk = 0, jint = 0, jreal = 0, jdata = 0;
    // N goes in as the number of blocks wanted and comes out as the number allowed, so each case
    // passes its own copy.
    BBFPSN(key, c.iblk, c.mode, n, jblk, jint, jreal, jdata);
    std::string what = std::to_string(c.iblk) + " " + c.mode + " " + std::to_string(c.n);
    EXPECT_EQ(jblk, c.jblk) << what;
    EXPECT_EQ(n, c.nout) << what;
    // The current block is the one after the last block to be moved, so repeated transfers with
    // code -1 follow one another.
    EXPECT_EQ(BBFBLK(-1, key), c.current) << what;
    EXPECT_EQ(bbf_slot(key).end, c.end) << what;
    EXPECT_EQ(jint, 1);
    EXPECT_EQ(jreal, 3);
    EXPECT_EQ(jdata, 5);
  }
}

TEST(BbfPosition, LastBlockVersusEndBlock) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  int key = create("P.BBF", 2, 1, 1, 10);
  EXPECT_EQ(BBFBLK(-6, key), 14);
  BBFPOS(key, -6);
  // For positioning, code -6 means the end block, 15, where BBFBLK gave 14 for the same code.
  EXPECT_EQ(BBFBLK(-1, key), 15);
  BBFPOS(key, 3);
  EXPECT_EQ(BBFBLK(-1, key), 3);
  BBFPOS(key, 100);
  EXPECT_EQ(BBFBLK(-1, key), 15);
  // The new last block is 15 + 4 = 19, so the end block becomes 20.
  BBFEXT(key, 0);
  EXPECT_EQ(bbf_slot(key).end, 20) << "0 stands for the end block + 4";
}

TEST(BbfPosition, BadCodesKeysAndModesEndTheRun) {
  struct Case {
    const char* what;
    // Gets the key of an open file. The cases about bad keys and free slots ignore it and use
    // their own number.
    std::function<void(int)> call;
  } cases[] = {
      {"code -7", [](int k) { BBFPOS(k, -7); }},
      {"code 0 in BBFBLK", [](int k) { BBFBLK(0, k); }},
      {"positive code in BBFBLK", [](int k) { BBFBLK(3, k); }},
      {"mode REWIND",
       [](int k) {
         int n = 0, a, b, c, d;
         // Modes are cut to five letters, so this one is compared as REWIN and matches none of the
         // three allowed words.
         BBFPSN(k, 1, "REWIND", n, a, b, c, d);
       }},
      {"key 0", [](int) { BBFPOS(0, 1); }},
      {"key 11", [](int) { BBFPOS(11, 1); }},
      {"a free slot", [](int) { BBFPOS(2, 1); }},
      {"markers of a free slot", [](int) { BBFIUD(2); }},
      {"kind X",
       [](int k) {
         std::int32_t b[256];
         int nd;
         BBFIO(k, "READ", 1, "X", b, 256, nd);
       }},
      {"mode POS in a transfer",
       [](int k) {
         std::int32_t b[256];
         int nd;
         // POS is a valid mode for BBFPSN, but BBFIO refuses it before it gets that far.
         BBFIO(k, "POS", 1, "I", b, 256, nd);
       }},
      {"extending a free slot", [](int) { BBFEXT(2, 20); }},
      {"extending beyond 32-bit block numbers", [](int k) { BBFEXT(k, INT_MAX); }},
      {"extending by the default beyond 32-bit block numbers",
       [](int k) {
         // This one is accepted and makes the end block INT_MAX - 1. The default step would then
         // need INT_MAX + 4, which is worked out in 64 bits and refused.
         BBFEXT(k, INT_MAX - 2);
         BBFEXT(k, 0);
       }},
      {"BBFDIO buffer below 512",
       [](int k) {
         std::string s(511, ' ');
         int nb;
         // The buffer's own length sets the number of blocks, and it must hold at least one of 512
         // bytes.
         BBFDIO(k, "READ", 1, s, nb);
       }},
  };
  for (const Case& c : cases) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    // A fresh table gives key 1, so slot 2 is free for the cases that need a free slot.
    int key = create("P.BBF", 1, 1, 0, 2);
    kt::Outcome o = kt::run([&] { c.call(key); });
    EXPECT_TRUE(o.ended) << c.what;
    EXPECT_EQ(o.status, 2) << c.what;
    EXPECT_EQ(o.console, kt::kWoeZero) << c.what;
  }
}

TEST(BbfTransfer, WholeBlocksOnly) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  int key = create("T.BBF", 2, 1, 1, 10);
  // 77 marks the words that a read must leave alone.
  std::vector<std::int32_t> buf(400, 77);
  int ndone = -1;
  BBFIO(key, "READ", -2, "I", buf.data(), 256, ndone);
  EXPECT_EQ(ndone, 256);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[2], -32768);
  EXPECT_EQ(buf[30], 10);
  EXPECT_EQ(BBFBLK(-1, key), 2);
  buf.assign(400, 77);
  // 300 / 256 gives one whole block; the other 44 values are dropped without an error.
  BBFIO(key, "READ", -2, "i", buf.data(), 300, ndone);
  EXPECT_EQ(ndone, 256);
  EXPECT_EQ(buf[256], 77) << "values beyond the last whole block are not transferred";
  BBFPOS(key, -2);
  // Fewer values than a block holds gives no transfer, and the current block stays at 1.
  BBFIO(key, "READ", -2, "I", buf.data(), 200, ndone);
  EXPECT_EQ(ndone, 0);
  EXPECT_EQ(BBFBLK(-1, key), 1);

  // Ten data blocks of reals, then a read of ten blocks three before the end.
  std::vector<float> data(1280);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(i);
  // Ten blocks from block 5 end exactly at the end block, 15, so the file does not grow.
  BBFIO(key, "WRITE", -5, "F", data.data(), 1280, ndone);
  EXPECT_EQ(ndone, 1280);
  EXPECT_EQ(bbf_slot(key).end, 15);
  std::vector<float> got(1280, -1.0f);
  BBFIO(key, "READ", 12, "F", got.data(), 1280, ndone);
  EXPECT_EQ(ndone, 384);
  // Block 12 is the eighth data block, after 7 * 128 earlier values. Three blocks remain before
  // the end, which gives 3 * 128 = 384 values.
  EXPECT_EQ(got[0], 7.0f * 128);
  EXPECT_EQ(got[383], 1279.0f);
  EXPECT_EQ(got[384], -1.0f);
  EXPECT_EQ(BBFBLK(-1, key), 15);
  BBFIO(key, "READ", -1, "F", got.data(), 128, ndone);
  EXPECT_EQ(ndone, 0) << "at the end a read gives nothing";

  // One block written at the end block grows the file by five blocks.
  BBFIO(key, "WRITE", -6, "F", data.data(), 128, ndone);
  EXPECT_EQ(ndone, 128);
  // The end moves from 15 to 20 although one block was written, so the current block is 16 and not
  // the new end.
  EXPECT_EQ(bbf_slot(key).end, 20);
  EXPECT_EQ(BBFBLK(-1, key), 16);

  // Integer data: 16-bit words, packed in the caller's array after a write.
  std::vector<std::int32_t> ints(256);
  for (int i = 0; i < 256; ++i) ints[static_cast<std::size_t>(i)] = i - 128;
  BBFIO(key, "WRITE", 16, "I", ints.data(), 256, ndone);
  EXPECT_EQ(ndone, 256);
  // The write has packed two 16-bit values into each word, so the array can no longer be read as
  // one integer per element.
  EXPECT_EQ(bbf::get_word16(ints.data(), 1), -128);
  EXPECT_EQ(bbf::get_word16(ints.data(), 256), 127);
  std::vector<std::int32_t> back(256);
  BBFIO(key, "READ", 16, "I", back.data(), 256, ndone);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(back[static_cast<std::size_t>(i)], i - 128);

  // Raw blocks: two blocks without conversion.
  std::string raw(1100, '?');
  int nbytes = 0;
  // 1100 / 512 gives two blocks, so byte 1024 of the buffer keeps its old character.
  BBFDIO(key, "READ", -2, raw, nbytes);
  EXPECT_EQ(nbytes, 1024);
  EXPECT_EQ(raw.substr(0, 6), std::string("\x01\x00\x01\x00\x00\x80", 6));
  EXPECT_EQ(raw.substr(512, 2), std::string("\x00\x80", 2));
  EXPECT_EQ(raw[1024], '?');
  BBFCLS(key, "KEEP");
  // The size follows the highest block written, 16, and not the end block 20: blocks added by
  // growth come into being when they are written.
  EXPECT_EQ(dir.read("T.BBF").size(), 16u * 512);
}

// A first header block is compared with the counts held in the slot before it is written, so a
// program cannot store a header that contradicts the open file.
TEST(BbfTransfer, HeaderBlocksMustAgreeWithTheFile) {
  struct Case {
    const char* what;
    int block;  // -2 or -3
    int word;   // 1, 2 or 31
    // The raw 32-bit word, so one field can carry integer counts and the bits of reals.
    std::uint32_t value;
    // The expected console records. A count is shown in three columns, with stars where it does
    // not fit or is not a usable number: 0x7fffffff + 1 is formed in 64 bits and printed as stars.
    // A changed data count is accepted because it is not compared.
    std::vector<std::string> message;  // empty: accepted
  } cases[] = {
      {"integer word 1 one block fewer",
       -2,
       1,
       0,
       {"", " *** Oops! integer, text or data block count (  1  1 10)",
        "      isn t the same as those given (  2  1 10) when the file was opened. ",
        "     Message from BBFIO/BBFSUBS. ***", ""}},
      {"text count",
       -2,
       2,
       3,
       {"", " *** Oops! integer, text or data block count (  2  3 10)",
        "      isn t the same as those given (  2  1 10) when the file was opened. ",
        "     Message from BBFIO/BBFSUBS. ***", ""}},
      {"integer word 1 beyond 32 bits",
       -2,
       1,
       0x7fffffffu,
       {"", " *** Oops! integer, text or data block count (***  1 10)",
        "      isn t the same as those given (  2  1 10) when the file was opened. ",
        "     Message from BBFIO/BBFSUBS. ***", ""}},
      {"data count alone", -2, 31, 12, {}},
      {"real count",
       -3,
       1,
       bbf::float_bits(1.0f),
       {"", " *** Oops! Real header count (  2)",
        "      is not the same as that given (  1) when the file was opened. ", "     Message from BBFIO/BBFSUBS. ***",
        ""}},
      {"real count NaN",
       -3,
       1,
       0x7fc00000u,
       {"", " *** Oops! Real header count (***)",
        "      is not the same as that given (  1) when the file was opened. ", "     Message from BBFIO/BBFSUBS. ***",
        ""}},
      {"real count beyond 32 bits",
       -3,
       1,
       bbf::float_bits(1.0E+10f),
       {"", " *** Oops! Real header count (***)",
        "      is not the same as that given (  1) when the file was opened. ", "     Message from BBFIO/BBFSUBS. ***",
        ""}},
      {"real count 0.9", -3, 1, bbf::float_bits(0.9f), {}},
  };
  for (const Case& c : cases) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    int key = create("H.BBF", 2, 1, 1, 10);
    std::vector<std::int32_t> buf(512);
    int ndone = 0;
    const char* kind = c.block == -2 ? "I" : "F";
    int n = c.block == -2 ? 256 : 128;
    // Starting from the header in the file means that the one word changed below is the sole
    // difference.
    BBFIO(key, "READ", c.block, kind, buf.data(), n, ndone);
    buf[static_cast<std::size_t>(c.word - 1)] = static_cast<std::int32_t>(c.value);
    kt::Outcome o = kt::run([&] { BBFIO(key, "WRITE", c.block, kind, buf.data(), n, ndone); });
    EXPECT_EQ(o.ended, !c.message.empty()) << c.what;
    if (!c.message.empty()) {
      EXPECT_EQ(o.status, 2);
      std::vector<std::string> recs = c.message;
      // After the message of the check, WOE adds its own blank record and line.
      recs.push_back("");
      recs.push_back(" *** WOE: abnormal end.");
      EXPECT_TRUE(starts_with(o.console, kt::records(recs))) << o.console;
    } else {
      EXPECT_EQ(o.console, "") << c.what;
    }
  }
}

TEST(BbfSlots, TenOpenAndTheEleventhEndsTheRun) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  // Free slots are taken from the lowest up, so the keys run from 1 to 10.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(create("S" + std::to_string(i) + ".BBF", 1, 1, 0, 1), i);
  kt::Outcome o = kt::run([&] { create("S11.BBF", 1, 1, 0, 1); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(starts_with(
      o.console, kt::records({"", " *** Sorry, but program is trying to open more than 10 blocked binary data files.",
                              "     (Message from BBFOSS/BBFSUBS) ***", "", " *** WOE: abnormal end."})))
      << o.console;
  // The search for a free slot comes before the file is opened, so nothing is created.
  EXPECT_FALSE(dir.exists("S11.BBF"));
}

TEST(BbfSlots, BbfiniAndLibiniFreeEverySlot) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  EXPECT_EQ(create("A.BBF", 1, 1, 0, 1), 1);
  EXPECT_EQ(create("B.BBF", 1, 1, 0, 1), 2);
  libini();
  // A slot counts as free when its end block is 0, so this is the field to check after the reset.
  for (int i = 1; i <= kBbfSlots; ++i) EXPECT_EQ(bbf_slot(i).end, 0);
  EXPECT_EQ(create("C.BBF", 1, 1, 0, 1), 1);
}

TEST(BbfClose, Dispositions) {
  struct Case {
    const char* disp;
    bool ends;
    // Whether the file must exist afterwards. The word is checked before the unit is closed, so a
    // refused one leaves the file in place.
    bool kept;
  } cases[] = {
      {"KEEP", false, true},    {"save", false, true},  {"Delete", false, false}, {"DEL", false, false},
      {"delxyz", false, false}, {"KEEPIT", true, true}, {"", true, true},
  };
  for (const Case& c : cases) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    int key = create("C.BBF", 1, 1, 0, 1);
    // KEEP and SAVE must match in full after padding to six letters, which makes KEEPIT an error,
    // but for deletion the first three letters decide, so delxyz deletes.
    kt::Outcome o = kt::run([&] { BBFCLS(key, c.disp); });
    EXPECT_EQ(o.ended, c.ends) << c.disp;
    if (c.ends) {
      EXPECT_EQ(o.status, 2);
    } else {
      EXPECT_EQ(key, 0) << c.disp;
      EXPECT_EQ(bbf_slot(1).end, 0) << c.disp;
    }
    EXPECT_EQ(dir.exists("C.BBF"), c.kept) << c.disp;
  }
}

TEST(BbfClose, NoFileOrFreeSlotDoesNothing) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  int key = 0;
  // Key 0 returns before the word is checked, so even a bad disposition is accepted here.
  BBFCLS(key, "KEEPIT");
  EXPECT_EQ(key, 0);
  key = 3;
  BBFCLS(key, "KEEP");
  // A free slot leaves the key as it was; it is set to 0 only when a file was really closed.
  EXPECT_EQ(key, 3);
  kt::Outcome o = kt::run([&] {
    int bad = 11;
    BBFCLS(bad, "KEEP");
  });
  EXPECT_TRUE(o.ended);
}

bool ends_with(const std::string& s, const std::string& tail) {
  // The length test must come first, or the unsigned subtraction would wrap round for a short
  // string.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A number from 0 to N - 1; N must be above 0. The output of mt19937 is fixed by the C++ standard,
// so a given seed draws the same cases on every run.
int pick(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }

// What readers and updating writers do with an open file: every region read
// as its kind, the data also as integers, a position, and the first header
// blocks written back as they were read (which the header checks may refuse).
void use_everything(int key, const Counts& c, std::mt19937& rng) {
  // Both factors are widened before the product is formed, so the size is not computed in int.
  auto size = [](int blocks, int per) { return static_cast<std::size_t>(blocks) * static_cast<std::size_t>(per); };
  int nd = 0;
  std::vector<std::int32_t> ints(size(c.nint, 256));
  BBFIO(key, "READ", -2, "I", ints.data(), static_cast<int>(ints.size()), nd);
  EXPECT_EQ(nd, static_cast<int>(ints.size()));
  std::vector<float> reals(size(c.nreal, 128));
  BBFIO(key, "READ", -3, "F", reals.data(), static_cast<int>(reals.size()), nd);
  EXPECT_EQ(nd, static_cast<int>(reals.size()));
  std::vector<std::int32_t> text(size(c.ntext, 128));
  // The count is in characters, 512 a block, though the buffer has 128 words a block with four
  // characters in each.
  BBFIO(key, "READ", -4, "H", text.data(), c.ntext * 512, nd);
  EXPECT_EQ(nd, c.ntext * 512);
  std::vector<float> data(size(c.ndata, 128));
  BBFIO(key, "READ", -5, "F", data.data(), static_cast<int>(data.size()), nd);
  EXPECT_EQ(nd, static_cast<int>(data.size()));
  std::vector<std::int32_t> counts(size(c.ndata, 256));
  BBFIO(key, "READ", -5, "I", counts.data(), static_cast<int>(counts.size()), nd);
  EXPECT_EQ(nd, static_cast<int>(counts.size()));
  // Draws a code from -1 to -6 or a block number up to 6000. The largest file that can be opened
  // ends at block 51 + 51 + 50 + 5000 + 1 = 5153, so some numbers lie beyond the end.
  BBFPOS(key, pick(rng, 2) == 0 ? -1 - pick(rng, 6) : 1 + pick(rng, 6000));
  EXPECT_LE(BBFBLK(-1, key), bbf_slot(key).end);
  // A count stored as the marker is accepted by the open as one block, but the check on writing
  // takes the number as it stands and ends the run.
  BBFIO(key, "WRITE", -3, "F", reals.data(), 128, nd);
  BBFIO(key, "WRITE", -2, "I", ints.data(), 256, nd);
  BBFCLS(key, "KEEP");
}

TEST(BbfRobust, MalformedFilesOpenOrAreRefusedOrEndTheRunCleanly) {
  std::mt19937 rng(1992180);
  int opened = 0, refused = 0, ended = 0;
  for (int i = 0; i < 400; ++i) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    const std::string bytes = kt::malformed_bbf(rng);
    dir.write("R.BBF", bytes);
    const std::string what = "file " + std::to_string(i);
    Counts c;
    int key = 0;
    // The open and the use share one guarded run, because either of them may end it.
    kt::Outcome o = kt::run([&] {
      key = open_file("R.BBF", c, "OLD", "RW");
      if (key > 0) use_everything(key, c, rng);
    });
    if (o.ended) {
      ++ended;
      EXPECT_EQ(o.status, 2) << what;
      // An end of the run must come through the normal way out, with its return code as the last
      // console line, and not through a crash.
      EXPECT_TRUE(ends_with(o.console, "Return code 2\n")) << what << ": " << o.console;
      continue;
    }
    EXPECT_EQ(o.console, "") << what;
    EXPECT_EQ(bbf_slot(1).end, 0) << what << ": closed or refused, the slot is free";
    if (key == -3) {
      ++refused;
      // The file was opened for writing, so this also shows that refusing it changed nothing.
      EXPECT_EQ(dir.read("R.BBF"), bytes) << what << ": a refused file is left as it was";
      continue;
    }
    ++opened;
    ASSERT_EQ(key, 1) << what;
    // Word 1 and the real count give the blocks beyond the first and may be at most 50, hence the
    // limit of 51.
    EXPECT_TRUE(c.nint >= 1 && c.nint <= 51 && c.nreal >= 1 && c.nreal <= 51) << what;
    EXPECT_TRUE(c.ntext >= 0 && c.ntext <= 50 && c.ndata >= 0 && c.ndata <= 5000) << what;
    EXPECT_GT(c.nint - 1 + c.ntext + c.ndata, 0) << what;
  }
  // The files drawn reach every outcome.
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
  EXPECT_GT(ended, 0);
}

TEST(BbfRobust, HeaderBlocksWithRandomCountsAreWrittenOnlyWhenTheyAgree) {
  std::mt19937 rng(5000);
  for (int i = 0; i < 300; ++i) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    const int nint = 1 + pick(rng, 3), nreal = 1 + pick(rng, 3), ntext = pick(rng, 3), ndata = pick(rng, 20);
    const int key = create("H.BBF", nint, nreal, ntext, ndata);
    ASSERT_EQ(key, 1);
    const std::string what = "case " + std::to_string(i);
    // Draws the right value, one within 1 of it, or an arbitrary 32-bit or 16-bit number, so that
    // both agreement and near misses turn up often.
    auto near = [&](int right) -> std::int32_t {
      switch (pick(rng, 4)) {
        case 0:
          return right;
        case 1:
          return right + pick(rng, 3) - 1;
        case 2:
          return static_cast<std::int32_t>(rng());
        default:
          return static_cast<std::int16_t>(rng());
      }
    };
    int nd = 0;
    std::vector<std::int32_t> ints(256);
    BBFIO(key, "READ", -2, "I", ints.data(), 256, nd);
    ints[0] = near(nint - 1);
    ints[1] = near(ntext);
    ints[30] = near(ndata);
    // A copy is needed because the write leaves the array packed.
    const std::vector<std::int32_t> sent = ints;
    // The sum is formed in 64 bits, since a drawn word may be the largest 32-bit number.
    const bool agree = ints[0] + 1LL == nint && ints[1] == ntext;
    // Integers are stored in 16 bits, so a data count outside that range cannot be written even
    // when the compared counts agree.
    const bool fits = std::all_of(ints.begin(), ints.end(), [](std::int32_t v) { return v >= -32768 && v <= 32767; });
    kt::Outcome o = kt::run([&] { BBFIO(key, "WRITE", -2, "I", ints.data(), 256, nd); });
    EXPECT_EQ(o.ended, !(agree && fits)) << what;
    if (o.ended) {
      EXPECT_EQ(o.status, 2) << what;
      // The counts are compared before the words are packed. With both faults present the message
      // about the counts therefore comes first, and the one from SQUISH appears only when they
      // agree.
      const char* heading = agree ? "\n*** Error in SQUISH." : "\n*** Oops! integer, text or data block count (";
      EXPECT_TRUE(starts_with(o.console, heading)) << what << ": " << o.console;
      continue;
    }
    BBFIO(key, "READ", -2, "I", ints.data(), 256, nd);
    EXPECT_EQ(ints, sent) << what;

    // NREAL - 1 and NREAL - 0.5 both cut to the right count, and NREAL is one too many. -0.5 cuts
    // to 0, which agrees when the file has one real block.
    const float reals[] = {static_cast<float>(nreal - 1),
                           static_cast<float>(nreal) - 0.5f,
                           static_cast<float>(nreal),
                           -0.5f,
                           3.0E+9f,
                           -3.0E+9f,
                           std::numeric_limits<float>::quiet_NaN(),
                           bbf::kRealUndef};
    std::vector<float> header(128);
    BBFIO(key, "READ", -3, "F", header.data(), 128, nd);
    header[0] = pick(rng, 3) == 0 ? bbf::bits_float(rng()) : reals[pick(rng, 8)];
    // In double the sum below is exact for the numbers that could match, so the expected result
    // does not depend on float rounding.
    const double x = header[0];
    const bool same = std::isfinite(x) && std::trunc(x) + 1 == nreal;
    o = kt::run([&] { BBFIO(key, "WRITE", -3, "F", header.data(), 128, nd); });
    EXPECT_EQ(o.ended, !same) << what << ": " << x;
    if (o.ended) {
      EXPECT_EQ(o.status, 2) << what;
      EXPECT_TRUE(starts_with(o.console, "\n*** Oops! Real header count (")) << what << ": " << o.console;
    }
  }
}

TEST(BbfRobust, NewFilesWithRandomCountsAreMadeOrEndTheRun) {
  std::mt19937 rng(51);
  const int small[] = {-1, 0, 1, 2, 3};
  // 5000 and 5001 lie on either side of the limit for opening an old file, 32767 and 32768 on
  // either side of what a 16-bit header word can hold.
  const int data[] = {-1, 0, 5, 5000, 5001, 32767, 32768, INT_MAX - 5};
  for (int i = 0; i < 200; ++i) {
    kt::fresh();
    kt::TempDir dir;
    libini();
    const int nint = small[pick(rng, 5)], nreal = small[pick(rng, 5)], ntext = small[pick(rng, 5)];
    const int ndata = data[pick(rng, 8)];
    const std::string what =
        std::to_string(nint) + " " + std::to_string(nreal) + " " + std::to_string(ntext) + " " + std::to_string(ndata);
    int key = 0;
    kt::Outcome o = kt::run([&] { key = create("N.BBF", nint, nreal, ntext, ndata); });
    // A data count above 32767 can pass the checks on the arguments, but it does not fit the
    // header word, so the run still ends while the file is being made.
    const bool made = nint >= 1 && nreal >= 1 && ntext >= 0 && ndata >= 0 && ndata <= 32767;
    EXPECT_EQ(o.ended, !made) << what;
    if (o.ended) {
      EXPECT_EQ(o.status, 2) << what;
      continue;
    }
    ASSERT_EQ(key, 1) << what;
    EXPECT_EQ(bbf_slot(key).end, nint + nreal + ntext + ndata + 1) << what;
    BBFCLS(key, "KEEP");
    // Data blocks are counted in the end block but not in the file size, as none has been written
    // yet.
    EXPECT_EQ(dir.read("N.BBF").size(), static_cast<std::size_t>(nint + nreal + ntext) * 512) << what;
    Counts c;
    key = open_file("N.BBF", c, "OLD", "RO");
    // Opening is stricter than creating: there must be something besides the first integer header
    // and the real headers, and at most 5000 data blocks.
    const bool opens = nint - 1 + ntext + ndata > 0 && ndata <= 5000;
    EXPECT_EQ(key, opens ? 1 : -3) << what;
    if (opens) {
      EXPECT_TRUE(c.nint == nint && c.nreal == nreal && c.ntext == ntext && c.ndata == ndata) << what;
      BBFCLS(key, "KEEP");
    }
  }
}

TEST(Bbf, BchnglIsNotWritten) {
  kt::fresh();
  kt::Outcome o = kt::run([] {
    int a = 1, b = 1, c = 1, d = 0, e = 0;
    // One word is enough, because BCHNGL reads none of its arguments before it ends the run.
    std::int32_t buf[1] = {0};
    BCHNGL(a, b, c, d, e, buf, 1);
  });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(starts_with(
      o.console, kt::records({" *** Sorry, but I haven t written BCHNGL yet. ***", "", " *** WOE: abnormal end."})))
      << o.console;
}

// Checks the test writer against the library, since other tests build their input files with it
// and would otherwise share its mistakes unseen.
TEST(BbfWriter, MakesAFileTheLibraryReads) {
  kt::fresh();
  kt::TempDir dir;
  libini();
  for (bool vax : {false, true}) {
    kt::BbfContent c;
    c.nint = 2;
    // Pairs of word number, from 1, and value. Word 300 lies in the second integer block and is
    // read back as ints[299].
    c.ints = {{4, -1}, {43, 17217}, {300, 5}};
    c.reals = {{5, 100.0f}, {92, 3.5f}};
    c.texts = {"A TITLE"};
    c.values = {1.0f, -2.0f, 0.5f};
    c.vax = vax;
    kt::write_bbf("W.BBF", c);
    const std::string raw = dir.read("W.BBF");
    ASSERT_EQ(raw.size(), 5u * 512);
    // The real header is block 3, so its second word, the marker, starts at 1024 + 4 = 1028.
    EXPECT_EQ(raw.substr(1028, 4), vax ? std::string("\xff\x7f\x9e\xc9", 4) : std::string("\x9e\xc9\xff\x7e", 4));
    // The seven letters are completed to two whole words with a NUL, and the usual text fill
    // follows.
    EXPECT_EQ(raw.substr(1536, 12), std::string("A TITLE\0\x20\0\0\0", 12)) << "text, then the fill";
    EXPECT_EQ(raw.substr(2048, 4), vax ? std::string("\x80\x40\0\0", 4) : std::string("\0\0\x80\x3f", 4));
    Counts n;
    int key = open_file("W.BBF", n, "OLD", "RO");
    ASSERT_EQ(key, 1);
    EXPECT_EQ(bbf_slot(key).format, vax ? 2 : 0);
    EXPECT_EQ(n.nint, 2);
    EXPECT_EQ(n.nreal, 1);
    EXPECT_EQ(n.ntext, 1);
    EXPECT_EQ(n.ndata, 1);
    std::vector<std::int32_t> ints(512);
    int nd = 0;
    BBFIO(key, "READ", -2, "I", ints.data(), 512, nd);
    EXPECT_EQ(ints[3], -1);
    EXPECT_EQ(ints[42], 17217);
    EXPECT_EQ(ints[299], 5);
    // Words that were not given keep the undefined marker, in the headers as well as after the
    // last data value.
    EXPECT_EQ(ints[4], -32768);
    std::vector<float> reals(128);
    BBFIO(key, "READ", -3, "F", reals.data(), 128, nd);
    EXPECT_EQ(reals[4], 100.0f);
    EXPECT_EQ(reals[91], 3.5f);
    EXPECT_EQ(reals[5], 1.7E+38f);
    std::vector<float> data(128);
    BBFIO(key, "READ", -5, "F", data.data(), 128, nd);
    EXPECT_EQ(data[0], 1.0f);
    EXPECT_EQ(data[1], -2.0f);
    EXPECT_EQ(data[2], 0.5f);
    EXPECT_EQ(data[3], 1.7E+38f);
    BBFCLS(key, "KEEP");
  }
  kt::BbfContent c;
  c.kind = 'I';
  c.counts = {5, -6, 32767};
  kt::write_bbf("I.BBF", c);
  std::string bytes = dir.read("I.BBF");
  ASSERT_EQ(bytes.size(), 3u * 512);
  // Block 3 holds 5, -6 as FA FF, 32767 as FF 7F, and then the undefined marker 00 80.
  EXPECT_EQ(bytes.substr(1024, 8), std::string("\x05\x00\xfa\xff\xff\x7f\x00\x80", 8));
}

}  // namespace

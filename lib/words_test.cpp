/*
 * Pins down the word packing, character codes and real conversions of lib/words.hpp against known
 * bit patterns. Inputs are mostly given as stored bytes or raw bits and turned into buffer words
 * through bbf, so the expected values spell out the byte order too. Calls that must end the run go
 * through kt::run, whose outcome gives the status and console text to compare. Loops that depend
 * on a clean console or run state call kt::fresh() before each case.
 */
#include "lib/words.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/bbformat.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// B0 is the first stored byte and lands in the low end of the word: 0x80, 0x40, 0, 0 gives
// 0x00004080.
std::int32_t word_of_bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  const std::uint8_t b[4] = {b0, b1, b2, b3};
  return bbf::bytes_to_word(b);
}

std::uint32_t vaxiee_bits(std::uint32_t vax) {
  std::int32_t w = static_cast<std::int32_t>(vax);
  VAXIEE(&w, 1);
  return static_cast<std::uint32_t>(w);
}

using Words = kt::FreshTest;

// NRPIB is called with and without an argument to show that the argument has no effect.
TEST_F(Words, NrpibAndIsieee) {
  EXPECT_EQ(NRPIB(), 1);
  EXPECT_EQ(NRPIB(99), 1);
  EXPECT_TRUE(ISIEEE());
}

// Both ends of the 16-bit range and the values around zero go through one pack and one widening in
// the same buffer.
TEST_F(Words, SquishStoresLow16BitsAndWidensBack) {
  struct Case {
    int value;
    // The two bytes of the packed word in stored order: 258 is 1 * 256 + 2, so lo is 2 and hi is
    // 1.
    std::uint8_t lo, hi;
  } cases[] = {{32767, 0xff, 0x7f}, {-32768, 0x00, 0x80}, {-1, 0xff, 0xff}, {0, 0, 0}, {1, 1, 0}, {258, 2, 1}};
  for (const Case& c : cases) {
    // The second element is a sentinel: packing one word in place must leave it alone.
    std::int32_t buf[2] = {c.value, 0x11111111};
    SQUISH(buf, buf, 1);
    std::uint8_t bytes[4];
    // One packed word fills half an element, so only bytes 0 and 1 are compared.
    bbf::word_to_bytes(buf[0], bytes);
    EXPECT_EQ(bytes[0], c.lo) << c.value;
    EXPECT_EQ(bytes[1], c.hi) << c.value;
    EXPECT_EQ(buf[1], 0x11111111);
    I2TOI4(buf, buf, 1);
    EXPECT_EQ(buf[0], c.value);
  }
}

// Runs all 65536 values through one buffer, where an element overwritten before it was read would
// show up as a wrong value.
TEST_F(Words, SquishThenWidenInPlaceGivesEveryValueBack) {
  std::vector<std::int32_t> buf;
  for (int v = -32768; v <= 32767; ++v) buf.push_back(v);
  std::vector<std::int32_t> want = buf;
  int n = static_cast<int>(buf.size());
  SQUISH(buf.data(), buf.data(), n);
  // Packed: two words per 32-bit element, first word low.
  EXPECT_EQ(bbf::get_word16(buf.data(), 1), -32768);
  EXPECT_EQ(bbf::get_word16(buf.data(), 2), -32767);
  // Word 1 is -32768 (0x8000) in the low half, word 2 is -32767 (0x8001) in the high half.
  EXPECT_EQ(static_cast<std::uint32_t>(buf[0]), 0x80018000u);
  I2TOI4(buf.data(), buf.data(), n);
  EXPECT_EQ(buf, want);
  EXPECT_EQ(plat::console_text(), "");
}

// The pairwise widening against the 16-bit words one at a time, in place
// and into another buffer, for even and odd counts.
TEST_F(Words, WidenMatchesEveryWordTakenAlone) {
  // A count of 0 returns at once, 1 takes only the odd-word branch, even counts only the pair
  // loop, and the other odd counts both.
  for (int n : {0, 1, 2, 3, 4, 5, 8, 9, 255, 256, 257}) {
    // Widening in place needs N elements although the packed words fill only about half of them;
    // the spare two also keep the buffer non-empty for a count of 0.
    std::vector<std::int32_t> packed(static_cast<std::size_t>(n) + 2);
    // A xorshift generator with a fixed start, so each run tests the same words.
    std::uint32_t r = 2463534242u;
    for (std::int32_t& w : packed) {
      r ^= r << 13;
      r ^= r >> 17;
      r ^= r << 5;
      w = static_cast<std::int32_t>(r);
    }
    std::vector<std::int32_t> want(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) want[static_cast<std::size_t>(i - 1)] = bbf::get_word16(packed.data(), i);
    // One element more than N, set to 7, reveals a write past the end.
    std::vector<std::int32_t> apart(static_cast<std::size_t>(n) + 1, 7);
    I2TOI4(apart.data(), packed.data(), n);
    EXPECT_EQ(std::vector<std::int32_t>(apart.begin(), apart.begin() + n), want) << n;
    EXPECT_EQ(apart.back(), 7) << n;
    std::vector<std::int32_t> in_place = packed;
    I2TOI4(in_place.data(), in_place.data(), n);
    EXPECT_EQ(std::vector<std::int32_t>(in_place.begin(), in_place.begin() + n), want) << n;
  }
}

// The low half 0xffff must widen to -1 and the high half 0x8000 to -32768.
TEST_F(Words, WidenGivesSign) {
  std::int32_t buf[2] = {word_of_bytes(0xff, 0xff, 0x00, 0x80), 0};
  I2TOI4(buf, buf, 2);
  EXPECT_EQ(buf[0], -1);
  EXPECT_EQ(buf[1], -32768);
  // Counts of zero and below return before the buffer is touched.
  std::int32_t none = 7;
  I2TOI4(&none, &none, 0);
  SQUISH(&none, &none, -1);
  EXPECT_EQ(none, 7);
}

TEST_F(Words, SquishListsValuesOutOfRangeAndEndsTheRun) {
  struct Case {
    std::vector<std::int32_t> values;
    // A listed line is five blanks, the index from 1 in 4 columns and the value in 12. The third
    // case has two bad values but expects the heading once.
    std::vector<std::string> listed;
  } cases[] = {
      {{32768}, {"        1       32768"}},
      {{-32769}, {"        1      -32769"}},
      {{5, 40000, -7, -40000}, {"        2       40000", "        4      -40000"}},
  };
  for (const Case& c : cases) {
    kt::fresh();
    std::vector<std::int32_t> buf = c.values;
    // A separate target keeps the input values for the check below, and the non-zero fill tells a
    // stored 0 from a word that was not written.
    std::vector<std::int32_t> packed(buf.size(), 0x55555555);
    kt::Outcome o = kt::run([&] { SQUISH(buf.data(), packed.data(), static_cast<int>(buf.size())); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    std::vector<std::string> recs = {"", " *** Error in SQUISH. ibuf(i) is too large", "        i     ibuf(i)"};
    recs.insert(recs.end(), c.listed.begin(), c.listed.end());
    recs.push_back("");
    recs.push_back(" *** WOE: abnormal end.");
    // Only the start of the console text is fixed here; more may follow the last expected record.
    EXPECT_EQ(o.console.find(kt::records(recs)), 0u) << o.console;
    // The whole array is packed first; a refused value is stored as 0.
    for (std::size_t i = 0; i < buf.size(); ++i) {
      int v = buf[i];
      int want = (v > 32767 || v < -32768) ? 0 : v;
      EXPECT_EQ(bbf::get_word16(packed.data(), static_cast<int>(i) + 1), want);
    }
  }
}

// "AC" is 0x41 in the low byte and 0x43 in the high byte: 67 * 256 + 65 = 17217. A single "x" is
// padded with a blank, which gives 0x2058.
TEST_F(Words, TwoCharacterCodes) {
  int i = 0;
  C2TOI("ac", i);
  EXPECT_EQ(i, 17217);
  C2TOI("Ac", i);
  EXPECT_EQ(i, 17217);
  C2TOI("\xff\xff", i);
  EXPECT_EQ(i, -1);
  C2TOI("x", i);
  EXPECT_EQ(i, 0x2058);
  std::string code = "..rest";
  ITOC2(code, 17217);
  EXPECT_EQ(code, "ACrest");
  ITOC2(code, 0x7a62 + 0x10000);  // only the low 16 bits count
  EXPECT_EQ(code, "BZrest");
  // A one-character target takes the first character only; ITOC2 does not lengthen it.
  std::string one = "?";
  ITOC2(one, 17217);
  EXPECT_EQ(one, "A");
}

// RFMTCK compares whole bit patterns, so -0.0 and a word one bit away from a marker both come out
// as unknown.
TEST_F(Words, RealFormatCodeFromStoredMarker) {
  struct Case {
    std::uint8_t b[4];
    int code;
  } cases[] = {
      {{0x9e, 0xc9, 0xff, 0x7e}, 0},   // IEEE 1.7E+38
      {{0xff, 0x7f, 0x9e, 0xc9}, 2},   // VAX 1.7E+38
      {{0x82, 0x80, 0x1e, 0xab}, 2},   // VAX -3.0E-39
      {{0x00, 0x00, 0x00, 0x00}, -1},  // 0.0
      {{0x00, 0x00, 0x00, 0x80}, -1},  // -0.0
      {{0x9e, 0xc9, 0xff, 0xfe}, -1},  // -1.7E+38
      {{0xc9, 0xaa, 0x20, 0x80}, -1},  // a neighbour of the unsupported marker
  };
  for (const Case& c : cases) {
    kt::fresh();
    EXPECT_EQ(RFMTCK(bbf::bytes_to_word(c.b)), c.code);
  }
}

TEST_F(Words, UnsupportedIeeeMarkerEndsTheRun) {
  // These bytes form 0x8020aac8, one below the neighbour that the test above expects to be merely
  // unknown.
  kt::Outcome o = kt::run([] { RFMTCK(word_of_bytes(0xc8, 0xaa, 0x20, 0x80)); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.console.find("*** WOE: abnormal end."), std::string::npos);
}

// For 1.0 the first VAX word is 0x4080: exponent field 129, a fraction of one half, so 0.5 * 2**1.
// Both VAX markers become the same IEEE marker.
TEST_F(Words, VaxieeOfTheFormatsMarkersAndOne) {
  struct Case {
    std::uint8_t vax[4];
    std::uint8_t ieee[4];
  } cases[] = {
      {{0xff, 0x7f, 0x9e, 0xc9}, {0x9e, 0xc9, 0xff, 0x7e}},  // 1.7E+38
      {{0x82, 0x80, 0x1e, 0xab}, {0x9e, 0xc9, 0xff, 0x7e}},  // -3.0E-39 marker
      {{0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},
      {{0x80, 0x40, 0x00, 0x00}, {0x00, 0x00, 0x80, 0x3f}},  // 1.0
      {{0x80, 0xc0, 0x00, 0x00}, {0x00, 0x00, 0x80, 0xbf}},  // -1.0
      {{0x80, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},  // exponent 1, word 2 zero: 0.0
      {{0xff, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},  // below 256: 0.0
  };
  for (const Case& c : cases) {
    std::int32_t w = bbf::bytes_to_word(c.vax);
    VAXIEE(&w, 1);
    std::uint8_t got[4];
    bbf::word_to_bytes(w, got);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], c.ieee[k]) << "byte " << k << " of case " << int(c.vax[0]);
  }
}

TEST_F(Words, VaxieeOfSmallAndReservedValues) {
  // VAX words: first stored 16-bit word in the low half.
  auto vax = [](std::uint32_t sign, std::uint32_t exp, std::uint32_t frac) {
    // The first word holds the sign in bit 15, the exponent in bits 14 to 7 and the top 7 fraction
    // bits; the low 16 fraction bits go to the high half.
    std::uint32_t w0 = (sign << 15) | (exp << 7) | (frac >> 16);
    return ((frac & 0xffffu) << 16) | w0;
  };
  // The IEEE exponent is the VAX one less 2, so VAX exponents 1 and 2 give denormals, shifted
  // right by 2 or 1 bits. Fraction 6 with exponent 1 is 0x800006 / 4 = 0x200001.5, which ties to
  // the even 0x200002.
  struct Case {
    std::uint32_t vax;
    std::uint32_t ieee;
  } cases[] = {
      {vax(0, 0, 0x123456), 0x00000000u},  // exponent 0, sign 0: zero
      {vax(1, 0, 0), 0x7effc99eu},         // reserved operand: the undefined marker
      {vax(1, 0, 0x7fffff), 0x7effc99eu},
      {vax(0, 1, 0x000001), 0x00200000u},  // 2**-128 (+ a quarter unit, rounded off)
      {vax(0, 1, 0x000002), 0x00200000u},  // half a unit: tie to even (down)
      {vax(0, 1, 0x000006), 0x00200002u},  // half a unit: tie to even (up)
      {vax(0, 1, 0x000003), 0x00200001u},  // three quarters: up
      {vax(1, 1, 0x000004), 0x80200001u},  // exact, negative
      {vax(0, 2, 0x000001), 0x00400000u},  // half a unit, tie to even (down)
      {vax(0, 2, 0x000003), 0x00400002u},  // half a unit, tie to even (up)
      {vax(0, 2, 0x7fffff), 0x00800000u},  // rounds up to the smallest normal
      {vax(0, 3, 0x000000), 0x00800000u},  // 2**-126, the rule for exponents 3 and above
      {vax(0, 3, 0x7fffff), 0x00ffffffu},
      {vax(1, 255, 0x7fffff), 0xfeffffffu},
  };
  for (const Case& c : cases) EXPECT_EQ(vaxiee_bits(c.vax), c.ieee) << std::hex << c.vax;
}

// The count is one less than the buffer length, so the third word must keep its VAX bits.
TEST_F(Words, VaxieeConvertsEveryWord) {
  std::int32_t buf[3] = {word_of_bytes(0x80, 0x40, 0, 0), word_of_bytes(0x40, 0xc1, 0, 0),
                         word_of_bytes(0x80, 0x40, 0, 0)};
  VAXIEE(buf, 2);
  EXPECT_EQ(bbf::word_float(buf[0]), 1.0f);
  EXPECT_EQ(bbf::word_float(buf[1]), -3.0f);
  EXPECT_EQ(static_cast<std::uint32_t>(buf[2]), 0x00004080u) << "only N words are converted";
}

TEST_F(Words, Rf1ieeEndsTheRun) {
  std::int32_t w = 0;
  kt::Outcome o = kt::run([&] { RF1IEE(&w, 1); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  // The whole console text is compared, so RF1IEE may print nothing of its own.
  EXPECT_EQ(o.console, kt::kWoeZero);
}

}  // namespace

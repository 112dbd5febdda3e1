/*
 * Checks the conversions that blocked-binary files rest on: byte order, 16-bit words packed in a
 * 32-bit buffer, IEEE reals to VAX form and back, and the block counts held in header words.
 * Tables of fixed bit patterns pin down the stored form, then random and exhaustive sweeps check
 * that values survive the way to VAX form and back. The cases work on plain arrays and values and
 * open no file. Reals are compared as bit patterns where the conversion must be exact.
 */
#include "lib/bbformat.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "tests/support/platform/run_state.hpp"

namespace {

using BbFormat = kt::FreshTest;

TEST_F(BbFormat, LittleEndianBytes) {
  std::uint8_t b[4];
  bbf::put_le32(b, 0x7effc99eu);
  EXPECT_EQ(b[0], 0x9e);
  EXPECT_EQ(b[1], 0xc9);
  EXPECT_EQ(b[2], 0xff);
  EXPECT_EQ(b[3], 0x7e);
  EXPECT_EQ(bbf::get_le32(b), 0x7effc99eu);
  // Bytes 2 and 3 are the upper half of the word, so a 16-bit read there gives 0x7eff.
  EXPECT_EQ(bbf::get_le16(b + 2), 0x7effu);
  bbf::put_le16(b, 0x8000u);
  EXPECT_EQ(b[0], 0x00);
  EXPECT_EQ(b[1], 0x80);
  EXPECT_EQ(bbf::float_bits(bbf::kRealUndef), bbf::kIeeeUndefBits);
  EXPECT_EQ(bbf::bits_float(0x3f800000u), 1.0f);
}

TEST_F(BbFormat, SixteenBitWordsOfABuffer) {
  std::int32_t buf[2] = {0, 0};
  bbf::set_word16(buf, 1, -32768);
  bbf::set_word16(buf, 2, 1);
  // Words count from 1, low half of an element first: word 3 is the low half of buf[1], whose
  // upper half must stay 0.
  bbf::set_word16(buf, 3, 0x12345);  // low 16 bits
  EXPECT_EQ(static_cast<std::uint32_t>(buf[0]), 0x00018000u);
  EXPECT_EQ(static_cast<std::uint32_t>(buf[1]), 0x00002345u);
  EXPECT_EQ(bbf::get_word16(buf, 1), -32768);
  EXPECT_EQ(bbf::get_word16(buf, 2), 1);
  EXPECT_EQ(bbf::get_word16(buf, 3), 0x2345);
}

TEST_F(BbFormat, IeeeToVaxTable) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float x;
    // For 1.0 = 0.5 * 2**1 the exponent field is 128 + 1 = 129; shifted left by 7 bits that is
    // 0x4080.
    std::uint32_t vax;  // first stored 16-bit word low
  } cases[] = {
      {0.0f, 0},
      {-0.0f, 0},
      {std::ldexp(1.0f, -129), 0},  // below 2**-128
      {-std::ldexp(1.0f, -128) * 0.75f, 0},
      {std::numeric_limits<float>::denorm_min(), 0},
      {std::ldexp(1.0f, -128), 0x00010080u},  // exponent 1: 80 00 00 00 would read as 0.0
      {std::ldexp(1.0f, -128) * 1.5f, 0x000100c0u},
      {-std::ldexp(1.0f, -128), 0x00008080u},  // negative: the exact word
      {std::ldexp(1.0f, -128) + std::ldexp(1.0f, -149), 0x00040080u},
      {-std::ldexp(1.0f, -127), 0x00008100u},  // exponent 2, negative
      {std::ldexp(1.0f, -126), 0x00000180u},   // exponent 3
      {1.0f, 0x00004080u},                     // stored 80 40 00 00
      {-3.0f, 0x0000c140u},
      {bbf::kRealUndef, bbf::kVaxUndefBits},                       // stored FF 7F 9E C9
      {std::nextafter(std::ldexp(1.0f, 127), 0.0f), 0xffff7fffu},  // largest VAX value
      {std::ldexp(1.0f, 127), bbf::kVaxUndefBits},
      {-std::ldexp(1.0f, 127), bbf::kVaxUndefBits},
      {inf, bbf::kVaxUndefBits},
      {-inf, bbf::kVaxUndefBits},
      {std::numeric_limits<float>::quiet_NaN(), bbf::kVaxUndefBits},
  };
  for (const Case& c : cases) EXPECT_EQ(bbf::ieee_to_vax(c.x), c.vax) << c.x;
}

TEST_F(BbFormat, VaxRoundTrip) {
  std::mt19937 rng(12345);
  // Every IEEE value in the VAX range converts exactly and reads back.
  for (int i = 0; i < 200000; ++i) {
    float x = bbf::bits_float(static_cast<std::uint32_t>(rng()));
    if (!std::isfinite(x) || std::fabs(x) < std::ldexp(1.0f, -128) || std::fabs(x) >= std::ldexp(1.0f, 127)) continue;
    ASSERT_EQ(bbf::float_bits(bbf::vax_to_ieee(bbf::ieee_to_vax(x))), bbf::float_bits(x)) << x;
  }
  // Every denormal from 2**-128 on, exhaustively: the range where the
  // VAX exponent is 1 or 2.
  for (std::uint32_t f = 1u << 21; f < (1u << 23); ++f)
    for (std::uint32_t sign : {0u, 0x80000000u})
      ASSERT_EQ(bbf::float_bits(bbf::vax_to_ieee(bbf::ieee_to_vax(bbf::bits_float(sign | f)))), sign | f)
          << std::hex << (sign | f);
  // Whatever a VAX word reads as, writing it back and reading again gives
  // the same value.
  for (int i = 0; i < 200000; ++i) {
    float once = bbf::vax_to_ieee(static_cast<std::uint32_t>(rng()));
    // The values are compared, not the words, since several words can read as one value:
    // 0x12340000 reads as 0.0, which is written back as 0.
    float twice = bbf::vax_to_ieee(bbf::ieee_to_vax(once));
    ASSERT_EQ(twice, once);
  }
}

TEST_F(BbFormat, HeaderCountsOfAFileOpenedAgain) {
  std::int32_t ints[256];
  bbf::new_int_header(ints, true, 2, 1, 10);
  EXPECT_EQ(ints[0], 1);
  EXPECT_EQ(ints[1], 1);
  EXPECT_EQ(ints[2], -32768);
  EXPECT_EQ(ints[30], 10);
  EXPECT_EQ(ints[3], -32768);
  EXPECT_EQ(ints[255], -32768);
  int nint = 0, ntext = 0, ndata = 0, marker = 0;
  // Word 1 holds the integer blocks beyond the first, so the stored 1 comes back as 2.
  EXPECT_TRUE(bbf::int_header_counts(ints, nint, ntext, ndata, marker));
  EXPECT_EQ(nint, 2);
  EXPECT_EQ(ntext, 1);
  EXPECT_EQ(ndata, 10);
  EXPECT_EQ(marker, -32768);
  int nreal = 0;
  EXPECT_TRUE(bbf::real_header_count(2.9f, bbf::kRealUndef, nreal));
  EXPECT_EQ(nreal, 3);
  EXPECT_TRUE(bbf::real_header_count(bbf::kRealUndef, bbf::kRealUndef, nreal));
  EXPECT_EQ(nreal, 1);
  EXPECT_FALSE(bbf::real_header_count(std::numeric_limits<float>::quiet_NaN(), bbf::kRealUndef, nreal));
  // The range is tested before the fraction is cut: -0.5 would otherwise pass as 0, and 50.5 below
  // as 50.
  EXPECT_FALSE(bbf::real_header_count(-0.5f, bbf::kRealUndef, nreal));
  EXPECT_FALSE(bbf::real_header_count(50.5f, bbf::kRealUndef, nreal));
}

}  // namespace

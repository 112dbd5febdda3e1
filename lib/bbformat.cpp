// Blocked-binary file layout and encodings.
#include "lib/bbformat.hpp"

#include <cstring>

namespace bbf {

std::uint16_t get_le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void put_le16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xffu);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void set_word16(std::int32_t* buf, int w, int v) {
  std::uint32_t word = static_cast<std::uint32_t>(buf[(w - 1) / 2]);
  std::uint32_t half = static_cast<std::uint32_t>(v) & 0xffffu;
  if ((w - 1) % 2 == 0)
    word = (word & 0xffff0000u) | half;
  else
    word = (word & 0x0000ffffu) | (half << 16);
  buf[(w - 1) / 2] = static_cast<std::int32_t>(word);
}

std::uint32_t float_bits(float x) {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

float bits_float(std::uint32_t bits) {
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// VAX F-floating: first stored 16-bit word w0 = sign (bit 15), exponent
// (bits 14..7, excess 128), fraction bits 22..16; second word w1 = fraction
// bits 15..0.  Value 0.1f (binary) * 2**(e - 128).
float vax_to_ieee(std::uint32_t vax) {
  std::uint32_t w0 = vax & 0xffffu;
  std::uint32_t w1 = vax >> 16;
  if (w1 == 0 && w0 < 256) return 0.0f;
  if (vax == kVaxSmallUndefBits) return kRealUndef;
  std::uint32_t sign = w0 & 0x8000u;
  std::uint32_t exp = (w0 >> 7) & 0xffu;
  if (exp == 0) return sign == 0 ? 0.0f : kRealUndef;  // zero, or the reserved operand
  if (exp <= 2) {
    // Below the IEEE normal range: the denormal nearest to (2**23 + f) *
    // 2**(exp - 152), in units of 2**-149, ties to even.
    std::uint32_t mant = 0x800000u | ((w0 & 0x7fu) << 16) | w1;
    int shift = 3 - static_cast<int>(exp);  // 2 or 1
    std::uint32_t q = mant >> shift;
    std::uint32_t rem = mant & ((1u << shift) - 1u);
    std::uint32_t halfway = 1u << (shift - 1);
    if (rem > halfway || (rem == halfway && (q & 1u) != 0)) q += 1;
    return bits_float((sign << 16) | q);
  }
  std::uint32_t hi = (w0 - 0x100u) & 0xffffu;
  return bits_float((hi << 16) | w1);
}

std::uint32_t ieee_to_vax(float x) {
  std::uint32_t b = float_bits(x);
  std::uint32_t sign = (b >> 16) & 0x8000u;
  std::uint32_t e = (b >> 23) & 0xffu;
  std::uint32_t f = b & 0x7fffffu;
  if (e == 0xffu || e >= 254) return kVaxUndefBits;  // NaN, infinity, 2**127 and above
  std::uint32_t vexp;
  std::uint32_t frac;
  if (e == 0) {
    // Denormal: f * 2**-149.  Below 2**-128 (f < 2**21) there is no VAX value.
    if (f < (1u << 21)) return 0;
    int p = (f >= (1u << 22)) ? 22 : 21;  // position of the leading bit
    vexp = static_cast<std::uint32_t>(p - 20);
    frac = (f << (23 - p)) & 0x7fffffu;
  } else {
    vexp = e + 2;
    frac = f;
  }
  std::uint32_t w0 = sign | (vexp << 7) | (frac >> 16);
  std::uint32_t w1 = frac & 0xffffu;
  // A word below 256 with an empty second half reads as 0.0.  One VAX unit
  // more (2**-152, an eighth of the denormal's unit) reads back as X.
  if (w1 == 0 && w0 < 256) w1 = 1;
  return (w1 << 16) | w0;
}

void new_int_header(std::int32_t* ints, bool first, int nint, int ntext, int ndata) {
  for (int w = 0; w < kIntWords; ++w) ints[w] = kIntUndef;
  if (!first) return;
  ints[kWordIntExtra - 1] = nint - 1;
  ints[kWordNText - 1] = ntext;
  ints[kWordNData - 1] = ndata;
}

void new_real_header(std::int32_t* reals, bool first, int nreal) {
  for (int w = 0; w < kRealWords; ++w) reals[w] = static_cast<std::int32_t>(kIeeeUndefBits);
  if (first) reals[kWordRealExtra - 1] = float_word(static_cast<float>(nreal - 1));
}

void new_text_block(std::int32_t* text) {
  for (int w = 0; w < kBufWords; ++w) text[w] = kTextFillWord;
}

bool int_header_counts(const std::int32_t* ints, int& nint, int& ntext, int& ndata, int& marker) {
  marker = ints[kWordIntUndef - 1];
  auto count = [&](int word) {
    int v = ints[word - 1];
    return v == marker ? 0 : v;
  };
  int extra = count(kWordIntExtra);
  ntext = count(kWordNText);
  ndata = count(kWordNData);
  nint = extra + 1;
  if (extra < 0 || ntext < 0 || ndata < 0) return false;
  if (extra > kMaxIntExtra || ntext > kMaxText || ndata > kMaxData) return false;
  return extra + ntext + ndata > 0;
}

bool real_header_count(float word1, float word2, int& nreal) {
  float count = (word1 == word2) ? 0.0f : word1;
  nreal = 1;
  if (!(count >= 0.0f && count <= kMaxRealExtra)) return false;  // NaN fails too
  nreal = static_cast<int>(count) + 1;
  return true;
}

}  // namespace bbf

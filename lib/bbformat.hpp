// Blocked-binary time-series files: block layout, header words the library
// defines, undefined markers, and the little-endian encodings of 16-bit
// words, IEEE singles, VAX F-floating reals and text blocks.
//
// A block travels between the file and the program as 128 32-bit buffer
// words (DAIO); byte k (from 0) of a block is bits 8*(k%4).. of buffer word
// k/4, so a 16-bit word, a real or four characters are reached by shifts on
// those words, independent of the host's byte order.
#pragma once

#include <cstdint>

namespace bbf {

// ---------------------------------------------------------------- layout
inline constexpr int kBlockBytes = 512;
inline constexpr int kBufWords = 128;   // 32-bit buffer words per block
inline constexpr int kIntWords = 256;   // 16-bit integers per integer block
inline constexpr int kRealWords = 128;  // reals per real block
inline constexpr int kTextChars = 512;  // characters per text block

// Header words (counted from 1) that the library defines.
inline constexpr int kWordIntExtra = 1;   // integer: NINT - 1
inline constexpr int kWordNText = 2;      // integer: NTEXT
inline constexpr int kWordIntUndef = 3;   // integer: the file's integer undefined marker
inline constexpr int kWordNData = 31;     // integer: NDATA
inline constexpr int kWordRealExtra = 1;  // real: NREAL - 1
inline constexpr int kWordRealUndef = 2;  // real: the file's real undefined marker

// Limits of a file that is opened again.
inline constexpr int kMaxIntExtra = 50;
inline constexpr int kMaxText = 50;
inline constexpr int kMaxData = 5000;
inline constexpr float kMaxRealExtra = 50.0f;

// ---------------------------------------------------------------- markers
inline constexpr int kIntUndef = -32768;
inline constexpr float kRealUndef = 1.7E+38f;
// Real markers as buffer words (the first stored 16-bit word is the low half).
inline constexpr std::uint32_t kIeeeUndefBits = 0x7EFFC99Eu;       // IEEE 1.7E+38
inline constexpr std::uint32_t kVaxUndefBits = 0xC99E7FFFu;        // VAX 1.7E+38
inline constexpr std::uint32_t kVaxSmallUndefBits = 0xAB1E8082u;   // VAX -3.0E-39
inline constexpr std::uint32_t kIeeeSmallUndefBits = 0x8020AAC8u;  // IEEE -3.0E-39 (unsupported)

// REAL format codes.
inline constexpr int kFormatUnknown = -1;
inline constexpr int kFormatNative = 0;
inline constexpr int kFormatReserved = 1;
inline constexpr int kFormatVax = 2;

// A text block's four-byte group: one blank and three NUL bytes.
inline constexpr std::int32_t kTextFillWord = 0x20;

// ---------------------------------------------------------------- encodings
// Bytes of a little-endian value.  The 32-bit ones and the 16-bit word of
// a buffer are inline: every block read or written goes through them.
std::uint16_t get_le16(const std::uint8_t* p);
void put_le16(std::uint8_t* p, std::uint16_t v);
inline std::uint32_t get_le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void put_le32(std::uint8_t* p, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>((v >> (8 * k)) & 0xffu);
}

// A buffer word as its four bytes in file order, and back.
inline void word_to_bytes(std::int32_t w, std::uint8_t* p) { put_le32(p, static_cast<std::uint32_t>(w)); }
inline std::int32_t bytes_to_word(const std::uint8_t* p) { return static_cast<std::int32_t>(get_le32(p)); }

// 16-bit word W (from 1) of a buffer of 32-bit words: widened with sign, or
// set to the low 16 bits of V.
inline int get_word16(const std::int32_t* buf, int w) {
  const std::uint32_t word = static_cast<std::uint32_t>(buf[(w - 1) / 2]);
  const std::uint32_t half = ((w - 1) % 2 == 0) ? (word & 0xffffu) : (word >> 16);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(half));
}
void set_word16(std::int32_t* buf, int w, int v);

// IEEE single and its bits; a buffer word holds the bits of the real stored in it.
std::uint32_t float_bits(float x);
float bits_float(std::uint32_t bits);
inline float word_float(std::int32_t w) { return bits_float(static_cast<std::uint32_t>(w)); }
inline std::int32_t float_word(float x) { return static_cast<std::int32_t>(float_bits(x)); }

// VAX F-floating buffer word to the IEEE single read from a VAX file, and
// an IEEE single to the VAX word written into one.
float vax_to_ieee(std::uint32_t vax);
std::uint32_t ieee_to_vax(float x);

// ---------------------------------------------------------------- new file
// Block contents of a newly created file.  INTS receives the 256 values of
// an integer header block (not yet packed); REALS and TEXT 128 buffer words.
void new_int_header(std::int32_t* ints, bool first, int nint, int ntext, int ndata);
void new_real_header(std::int32_t* reals, bool first, int nreal);
void new_text_block(std::int32_t* text);

// ---------------------------------------------------------------- reopen
// Counts from a first integer header block held as 256 widened values;
// false when the counts break the limits of a file opened again.
bool int_header_counts(const std::int32_t* ints, int& nint, int& ntext, int& ndata, int& marker);
// NREAL from words 1 and 2 of a first real header block (after
// conversion); false when the count is outside 0.0 .. 50.0.
bool real_header_count(float word1, float word2, int& nreal);

}  // namespace bbf

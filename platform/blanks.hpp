// Trailing blanks of fixed-length texts, where a NUL counts as a blank (as
// in the records the suite reads and pads).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace plat {

// The length of TEXT without its trailing blanks and NULs.  From the end,
// 32 and then 8 characters at a time: a word whose bytes are each 0x20 or
// 0x00 has no bit outside 0x20 in any byte, and neither has the OR of four
// such words.
inline std::size_t nonblank_length(std::string_view text) {
  constexpr std::uint64_t kBlankBits = 0x2020202020202020u;
  const char* p = text.data();
  std::size_t n = text.size();
  while (n >= 32) {
    std::uint64_t w[4];
    std::memcpy(w, p + n - 32, sizeof w);
    if (((w[0] | w[1] | w[2] | w[3]) & ~kBlankBits) != 0) break;
    n -= 32;
  }
  while (n >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p + n - 8, sizeof word);
    const std::uint64_t marks = word & ~kBlankBits;
    if (marks != 0) {
      // On a little-endian machine character k of the word is its byte k:
      // the last one that is not blank holds the highest bit left.
      if constexpr (std::endian::native == std::endian::little)
        return n - 8 + static_cast<std::size_t>(63 - std::countl_zero(marks)) / 8 + 1;
      break;
    }
    n -= 8;
  }
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  return n;
}

}  // namespace plat

// Trailing blanks of fixed-length texts, where a NUL counts as a blank (as
// in the records the suite reads and pads).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace plat {

// The length of TEXT without its trailing blanks and NULs.  Eight
// characters at a time from the end: a word whose bytes are each 0x20 or
// 0x00 has no bit outside 0x20 in any byte.
inline std::size_t nonblank_length(std::string_view text) {
  constexpr std::uint64_t kBlankBits = 0x2020202020202020u;
  const char* p = text.data();
  std::size_t n = text.size();
  while (n >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p + n - 8, sizeof word);
    if ((word & ~kBlankBits) != 0) break;
    n -= 8;
  }
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  return n;
}

}  // namespace plat

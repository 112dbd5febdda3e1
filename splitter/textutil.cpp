// The splitter's own text utilities.
#include "splitter/textutil.hpp"

#include <cstdint>
#include <cstring>

namespace px {
namespace {
bool blank(char c) { return c == ' ' || c == '\0'; }
}  // namespace

// Eight characters at a time from the end: a word whose bytes are each 0x20
// or 0x00 has no bit outside 0x20 in any byte.
int NBLAST(std::string_view text) {
  constexpr std::uint64_t kBlankBits = 0x2020202020202020u;
  const char* p = text.data();
  std::size_t n = text.size();
  while (n >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p + n - 8, sizeof word);
    if ((word & ~kBlankBits) != 0) break;
    n -= 8;
  }
  while (n > 0 && blank(p[n - 1])) --n;
  return static_cast<int>(n);
}

int NBFRST(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!blank(text[i])) return static_cast<int>(i + 1);
  return 0;
}

void UCASE(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace px

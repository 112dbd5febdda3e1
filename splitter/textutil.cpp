// The splitter's own text utilities.
#include "splitter/textutil.hpp"

#include "platform/blanks.hpp"

namespace px {
namespace {
bool blank(char c) { return c == ' ' || c == '\0'; }
}  // namespace

int NBLAST(std::string_view text) { return static_cast<int>(plat::nonblank_length(text)); }

int NBFRST(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!blank(text[i])) return static_cast<int>(i + 1);
  // Positions count from 1, which leaves 0 free for "none".
  return 0;
}

// Works on character codes, not the locale: bytes outside a to z, accented letters included, stay
// as they are.
void UCASE(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace px

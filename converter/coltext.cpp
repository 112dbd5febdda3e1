// Column access to fixed-length texts.
#include "converter/coltext.hpp"

#include <algorithm>

#include "lib/strings.hpp"
#include "platform/onebased.hpp"

namespace krm {

// Both ends are checked here, so cols may run past either end of a text: column 0 or size+1 comes
// back as a blank.
char col(std::string_view text, int i) {
  if (i < 1 || i > static_cast<int>(text.size())) return ' ';
  return text[plat::at1(i)];
}

std::string cols(std::string_view text, int a, int b) {
  std::string s;
  if (b < a) return s;
  s.reserve(static_cast<std::size_t>(b - a + 1));
  for (int i = a; i <= b; ++i) s += col(text, i);
  return s;
}

bool cols_are(std::string_view text, int a, int b, std::string_view want) {
  if (b < a) return false;
  // WANT is brought to the width of the range before the comparison. Over three columns AB matches
  // the text "AB ", and MARCH is cut and matches MAR.
  return cols(text, a, b) == fixed(want, b - a + 1);
}

bool starts(std::string_view text, std::string_view want) {
  return cols_are(text, 1, static_cast<int>(want.size()), want);
}

int find_from(std::string_view text, std::string_view want, int from) {
  if (from < 1) from = 1;
  if (from > static_cast<int>(text.size()) || want.empty()) return 0;
  const std::size_t k = text.find(want, plat::at1(from));
  // find counts from 0, hence the added 1; that leaves 0 free to mean not found.
  return k == std::string_view::npos ? 0 : static_cast<int>(k) + 1;
}

void put_cols(std::string& text, int a, std::string_view value) {
  for (std::size_t k = 0; k < value.size(); ++k) {
    const int i = a + static_cast<int>(k);
    if (i >= 1 && i <= static_cast<int>(text.size())) text[plat::at1(i)] = value[k];
  }
}

std::string fixed(std::string_view value, int n) {
  if (n <= 0) return std::string();
  std::string s(value.substr(0, std::min(value.size(), static_cast<std::size_t>(n))));
  s.resize(static_cast<std::size_t>(n), ' ');
  return s;
}

// TEXT keeps its length, so a field must be sized before its first assignment; an empty one stays
// empty.
void assign(std::string& text, std::string_view value) { text = fixed(value, static_cast<int>(text.size())); }

std::string_view trimmed(std::string_view text) { return text.substr(0, static_cast<std::size_t>(NBLAST(text))); }

}  // namespace krm

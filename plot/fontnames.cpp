// Font-name tables shared by the screen and KPS drivers.
#include "plot/fontnames.hpp"

#include <algorithm>
#include <string>

namespace {

// The position is the font number: entry k - 1 holds font k. Reordering would change the numbers
// callers get, and stroke_font_target relies on Courier being 1 and Times-Roman 2.
constexpr std::string_view kPostScript[kPostScriptFontCount] = {
    "Courier",      "Times-Roman", "Symbol",    "AvantGarde",       "Bookman",  "NewCentSchlbk",
    "ZapfChancery", "LineDraw",    "Helvetica", "Helvetica Narrow", "Palatino", "ZapfDingbats"};

constexpr std::string_view kStroke[kStrokeFontCount] = {
    "DEFALT", "BLOCK1", "CARTOG", "CYRCOM", "ENGGOT", "GERGOT", "GRKCOM", "GRKSIM", "ITCCOM",
    "ITCTRP", "ITLGOT", "ROMCOM", "ROMDUP", "ROMSIM", "ROMTRP", "SCRCOM", "SCRSIM", "SIMPLE",
    "M00COM", "M00SIM", "M01COM", "M01SIM", "M02COM", "M02SIM", "M03COM"};

// Leading blanks stay, and an all-blank name becomes empty, which matches no font. The result is a
// view into the caller's text.
std::string_view trimmed(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

}  // namespace

// The number is not checked here, so K must already be in 1..12.
std::string_view postscript_font(int k) { return kPostScript[k - 1]; }
std::string_view stroke_font(int k) { return kStroke[k - 1]; }

int find_postscript_font(std::string_view name) {
  const std::string_view n = trimmed(name);
  for (int k = 1; k <= kPostScriptFontCount; ++k) {
    const std::string_view f = kPostScript[k - 1];
    // "Courier" and "COURIER" both give 1, but "courier" gives 0.
    if (n == f || n == upper(f)) return k;
  }
  return 0;
}

int find_stroke_font(std::string_view name, std::size_t significant) {
  // The cut comes before the trimming: with SIGNIFICANT 6, "romcomxyz" becomes "ROMCOM" and gives
  // 12.
  const std::string u = upper(trimmed(name.substr(0, std::min(name.size(), significant))));
  for (int k = 1; k <= kStrokeFontCount; ++k)
    if (u == kStroke[k - 1]) return k;
  return 0;
}

int stroke_font_target(int k) {
  const std::string_view s = kStroke[k - 1];
  return (s == "ROMCOM" || s == "ROMDUP" || s == "ROMTRP") ? 2 : 1;
}

// Font names the drivers know: the 12 PostScript fonts of KPS files and the
// 25 stroke-font names accepted as aliases of them.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr int kPostScriptFontCount = 12;
inline constexpr int kStrokeFontCount = 25;

// Name of PostScript font K (1..12).
std::string_view postscript_font(int k);
// Name of stroke font K (1..25).
std::string_view stroke_font(int k);

// The PostScript font (1..12) whose name NAME is exactly or in upper case
// (trailing blanks ignored); 0 when none.
int find_postscript_font(std::string_view name);
// The stroke font (1..25) whose name is the first SIGNIFICANT characters of
// NAME in upper case (trailing blanks ignored); 0 when none.
int find_stroke_font(std::string_view name, std::size_t significant = 30);
// The PostScript font a stroke font maps onto: 2 (Times-Roman) for the
// Roman ones, 1 (Courier) for every other.
int stroke_font_target(int k);

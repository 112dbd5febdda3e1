// The text grid's dot-matrix glyphs: 5 columns by 7 rows for the codes 32
// to 126, each column a byte with the top row in bit 0.
#pragma once

#include <cstdint>

namespace gfx::detail {

const std::uint8_t* dot_glyph(int code);  // codes outside 32..126: the blank

}  // namespace gfx::detail

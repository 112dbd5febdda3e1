// Column access to fixed-length texts, 1-based as the header layouts are
// described.  A column outside a text reads as a blank and is never
// written; a range whose end lies before its start is the empty text; a
// search that starts beyond a text's end finds nothing.
#pragma once

#include <string>
#include <string_view>

namespace krm {

// Column I of TEXT, or a blank outside it.
char col(std::string_view text, int i);

// Columns A..B of TEXT, blank-padded where they lie outside it.
std::string cols(std::string_view text, int a, int b);

// Whether columns A..B of TEXT equal WANT, blank-padded or cut to B-A+1.
bool cols_are(std::string_view text, int a, int b, std::string_view want);

// Whether TEXT begins with WANT (columns 1..size of WANT).
bool starts(std::string_view text, std::string_view want);

// The column of the first WANT at or after column FROM (below 1 counts as
// 1), or 0.
int find_from(std::string_view text, std::string_view want, int from = 1);

inline bool holds(std::string_view text, std::string_view want) { return find_from(text, want) > 0; }

// Writes VALUE into TEXT from column A on, only where TEXT has columns.
void put_cols(std::string& text, int a, std::string_view value);

// VALUE blank-padded or cut to N characters.
std::string fixed(std::string_view value, int n);

// TEXT := VALUE, blank-padded or cut to TEXT's own length.
void assign(std::string& text, std::string_view value);

// TEXT up to its last nonblank (NBLAST); "" for a blank text.
std::string_view trimmed(std::string_view text);

}  // namespace krm

// Item scanner: the next item of one text line (separators, empty items,
// special characters, bracketed commas, numbers through RDREAL).
#pragma once

#include <string_view>

// Item kinds: -k the k-th special character, 0 nothing left, 1 integer,
// 2 real, 3 other text, 4 an empty item between two commas.
//
// SKIPOK (out) is true when a skip request was satisfied in this call: its
// mark was found (the scan then stands past it, or at it for a negative
// ISKIP), or the mark is blank.  The input scanner stops skipping then, even
// when the mark ended the line.
//
// The rules are those of the installed library profile (lib/profile.hpp):
// the standard ones, or the converter's revised ones.
void ATITEM(std::string_view line, int& pos, int last, char& psep, int iskip, std::string_view skpmrk,
            std::string_view specs, bool brackt, int& lpos, int& ibeg, int& iend, int& kitem, int& ival,
            float& rval, bool& skipok);

enum class ScanVariant { Standard, Revised };

void atitem_impl(std::string_view line, int& pos, int last, char& psep, int iskip, std::string_view skpmrk,
                 std::string_view specs, bool brackt, int& lpos, int& ibeg, int& iend, int& kitem, int& ival,
                 float& rval, bool& skipok, ScanVariant variant);

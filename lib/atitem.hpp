// Item scanner: the next item of one text line (separators, empty items,
// special characters, bracketed commas, numbers through RDREAL).
#pragma once

#include <string_view>

// Scans LINE from column POS to LAST (the line's length before its
// comment); POS comes back as the column after the item (and past a comma
// that ends it).  PSEP (in/out): the last separator or item character
// passed; "," at the start of a line, so that a comma there is an empty
// item.  ISKIP nonzero: skip to the mark SKPMRK first, past it when
// positive.  SPECS: the special characters, each an item of its own.
// BRACKT: a comma between the first "[" and the first "]" is no
// separator.  Out: LPOS 1 the item stands alone on its line (the scan began
// in column 1), 2 it ends the line, 0 more follows; IBEG and IEND its
// columns; KITEM its kind; IVAL and RVAL the values of a number.  POS or
// LAST below 1 ends the run through WOE(0).
//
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
            std::string_view specs, bool brackt, int& lpos, int& ibeg, int& iend, int& kitem, int& ival, float& rval,
            bool& skipok);

enum class ScanVariant { Standard, Revised };

// ATITEM by the rules of VARIANT.
void atitem_impl(std::string_view line, int& pos, int last, char& psep, int iskip, std::string_view skpmrk,
                 std::string_view specs, bool brackt, int& lpos, int& ibeg, int& iend, int& kitem, int& ival,
                 float& rval, bool& skipok, ScanVariant variant);

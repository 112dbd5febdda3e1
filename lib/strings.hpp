// Text and number conversion: nonblank search, blank squeezing, number
// decoding (RDREAL) and number texts (ITOTXT, RTOTXT, NTOTXT, NUMFLD).
// A text's declared length is its size(); blanks and NULs count as blank.
#pragma once

#include <string>
#include <string_view>

int NBLAST(std::string_view text);
int NBLEN(std::string_view text);
int NBFRST(std::string_view text);
int NBFDLM(std::string_view text, char delim);
int NBLDLM(std::string_view text, char delim);
void SQZBLK(int mode, std::string& text, int& newlen);
void SETBLK(std::string& text);

// Number kind: 0 no number, 1 integer, 2 real, by the rules of the
// installed library profile (lib/profile.hpp): the standard ones, or the
// converter's revised ones.
int RDREAL(int& ival, float& rval, std::string_view text);

enum class RdrealVariant { Standard, Revised };
int rdreal_impl(int& ival, float& rval, std::string_view text, RdrealVariant variant);
// The same decoding through the integer and real edits alone, without the
// shortcut for words and short integers (held against it by the tests).
int exact_rdreal(int& ival, float& rval, std::string_view text, RdrealVariant variant);

int ITOTXT(int ival);
int RTOTXT(float rval, int ndig, int maxw);
int NTOTXT(int kind, int ival, float rval, int ndig);
void NUMFLD(int kind, int ival, float rval, int ndig, std::string& text, bool blank, bool right, int& status);
void ITXFLD(int ival, std::string& text, bool blank, bool right, int& status);
void RTXFLD(float rval, int ndig, std::string& text, bool blank, bool right, int& status);

// The text of the last ITOTXT/RTOTXT/NTOTXT conversion (its first LEN
// characters are the number).
std::string_view number_buffer();

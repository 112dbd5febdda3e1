// Number trimming: shortens the numbers written in a text by dropping
// trailing zeros after the point and zero exponents.
#pragma once

#include <string>

// Trims TEXT in place; NEWLEN := NBLEN(TEXT) afterwards.  With KEEP one zero
// after the point (or before an exponent) stays.
void NUMTRM(bool keep, std::string& text, int& newlen);

// NUMTRM, then SQZBLK mode 2: leading blanks go and inner runs of blanks
// shrink to one; NEWLEN is the squeezed length (0 for a blank text).
void NUMSQZ(bool keep, std::string& text, int& newlen);

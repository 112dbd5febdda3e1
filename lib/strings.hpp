// Text and number conversion: nonblank search, blank squeezing, number
// decoding (RDREAL) and number texts (ITOTXT, RTOTXT, NTOTXT, NUMFLD).
// A text's declared length is its size(); blanks and NULs count as blank.
// Positions count from 1.
#pragma once

#include <string>
#include <string_view>

// The position of the last character of TEXT that is not blank; 0 when
// there is none.
int NBLAST(std::string_view text);
// NBLAST, but 1 for a blank text, so that the first NBLEN characters are
// never an empty text.
int NBLEN(std::string_view text);
// The position of the first character that is not blank; 0 when none.
int NBFRST(std::string_view text);
// NBFRST of the part of TEXT before the first DELIM (all of TEXT when DELIM
// does not occur; a blank DELIM cuts at the first blank); 0 when that part
// is empty.
int NBFDLM(std::string_view text, char delim);
// NBLAST of the part of TEXT before the first DELIM (all of TEXT when DELIM
// does not occur or is a blank); 0 when that part is empty.
int NBLDLM(std::string_view text, char delim);
// Squeezes TEXT in place from its first nonblank character on.  MODE 1
// (and below): only the leading blanks go; MODE 2 (and above 3): each run
// of blanks inside the text also shrinks to its first character; MODE 3:
// every blank inside the text goes too.  NEWLEN := the squeezed length; the
// characters after it are blanked when the text got shorter.  A blank text
// is left as it is, with NEWLEN 0.
void SQZBLK(int mode, std::string& text, int& newlen);
// TEXT := all blanks.
void SETBLK(std::string& text);

// Decodes the number in TEXT (blanks around it ignored) and returns its
// kind: 0 no number (IVAL 0, RVAL 0.0), 1 an integer (IVAL, and RVAL the
// same as a real), 2 a real (RVAL, and IVAL truncated toward zero, 0
// beyond the 32-bit range).  A text whose last nonblank character stands
// beyond column 20 is no number.  The rules are those of the installed
// library profile (lib/profile.hpp): the standard ones, or the converter's
// revised ones (a single character that is no integer is no number).  A
// conversion failure other than "not a number" ends the run through
// ERRNUM and WOE(0).
int RDREAL(int& ival, float& rval, std::string_view text);

enum class RdrealVariant { Standard, Revised };
// RDREAL by the rules of VARIANT.
int rdreal_impl(int& ival, float& rval, std::string_view text, RdrealVariant variant);
// The same decoding through the integer and real edits alone, without the
// shortcut for words and short integers (held against it by the tests).
int exact_rdreal(int& ival, float& rval, std::string_view text, RdrealVariant variant);

// The shortest text of IVAL (its digits, "-" before a negative value) into
// the number buffer; returns its length.
int ITOTXT(int ival);
// The shortest text of RVAL into the number buffer; returns its length.
// NDIG 0 or more: the significant digits; negative: -NDIG digits after the
// point.  MAXW: the most characters the text may take (20 when above 20 or
// not above 0).  The fixed form while it fits and the value has at most
// NDIG + 7 digits before the point, else the exponent form with one digit
// before the point; when even that does not fit, a lone "*" (retried in 20
// columns first).  Fewer digits than asked for make the conversion's status
// 1, which NUMFLD reports.
int RTOTXT(float rval, int ndig, int maxw);
// KIND 1: ITOTXT(IVAL); KIND 2: RTOTXT(RVAL, NDIG) in up to 20 columns; any
// other KIND ends the run through WOE(0).
int NTOTXT(int kind, int ival, float rval, int ndig);
// Writes the integer IVAL (KIND 1) or the real RVAL with NDIG as RTOTXT
// takes it (KIND 2) into the field TEXT, whose size is the field's width:
// left-justified, or right-justified when RIGHT.  BLANK blanks the field
// first; otherwise the characters that the number does not cover stay (a
// field preset to "00" gets zero-filled digits).  STATUS: 0 the number
// fits; 1 it does not fit, or the real has fewer digits than asked for (a
// real whose visible part holds its point stays cut, anything else shows as
// asterisks); 2 KIND is neither 1 nor 2 (TEXT untouched).
void NUMFLD(int kind, int ival, float rval, int ndig, std::string& text, bool blank, bool right, int& status);
// NUMFLD of the integer IVAL (KIND 1).
void ITXFLD(int ival, std::string& text, bool blank, bool right, int& status);
// NUMFLD of the real RVAL with NDIG (KIND 2).
void RTXFLD(float rval, int ndig, std::string& text, bool blank, bool right, int& status);

// The text of the last ITOTXT/RTOTXT/NTOTXT conversion (its first LEN
// characters are the number).
std::string_view number_buffer();

// Header field decoders and the token reader of the converter's header
// readers.  Positions are 1-based columns, advanced in place.
#pragma once

#include <string>
#include <string_view>

#include "converter/krmrec.hpp"

// The next token of TEXT from LOCNXT: its columns, kind (0 nothing left,
// 1 integer, 2 real, 3 word, 4 empty item), integer and real values.
// LOCNXT moves past the token and past one comma that follows it.
void NXTOKN(std::string_view text, int& locnxt, int& kbeg, int& kend, int& itype, int& ivalue, float& rvalue);

// The month 1..12 that TEXT names (three-letter or full name), else 0.
// TEXT is upper-cased in place.
int MONTHN(std::string& text);

// Reads a date and time from LINE at START: day "9 FEB 1971 0600 PST" or
// month first "FEBRUARY 9,1971-0600".  DAY and MONTH are 2-character texts,
// YEAR, TIME and ZONE 4-character ones.  STYLE, LIMIT, ISEC and IFRSEC are
// received and not used.
void EQDATE(int lunmsg, std::string_view prog, int nline, float style, std::string_view line, int start, int limit,
            int& iend, std::string& day, std::string& month, std::string& year, std::string& time, std::string& zone,
            int& isec, int& ifrsec);

// Reads a latitude and a longitude with hemisphere letters from TEXT at
// POS (north and west positive).  Unread values stay RNULL.  The text is
// taken apart in the scratch line of CTX.
void LATLON(KrmContext& ctx, std::string_view text, int& pos, float rnull, float& lat, float& lon);

// Reads a component orientation into IVERT and IHORIZ (in and out) and
// ORIENT (8 characters).  ISTAT: 1 when none was read, else the column
// reached.
void CMPORI(std::string_view text, int& ivert, int& ihoriz, std::string& orient, int& istat);

// The warning that ITEM of LINE (input line NLINE) cannot be interpreted.
void NOINTP(int lunmsg, std::string_view prog, int nline, std::string_view line, std::string_view item);

// A header read that returned ISTAT: end of file sets IEND 2; a read
// error ends the run.
void RDEND(int lunmsg, int istat, int nline, int& iend);

// Reads the next header line whole into LINE and counts it in NLINES; a
// failed read goes to RDEND (end of file: IEND 2) and gives false.  Every
// header reader reads its lines through it.
bool read_header_line(int lunin, int lunmsg, std::string& line, int& nlines, int& iend);

// The number of header lines with text (not blank) read so far in the run.
// The main program tells by it an input that ends after a series from one
// that ends inside the header of the next.
int header_text_lines();

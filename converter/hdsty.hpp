// Fixed-layout header readers: the NEMB layouts whose header lines stand in
// a fixed order with fixed columns.  HDSTY6 reads the Tavon Brox style
// (volume 1 time-acceleration pairs, or volume 2 Butterworth-filtered
// series), HDSTY4 the Lunn Dabro style of corrected files.  Each reads its
// header from the line after the current input line, fills the header
// records and writes a summary on the message unit; afterwards the next
// input line is the first value line.
#pragma once

#include <string>
#include <string_view>

#include "converter/krmrec.hpp"

// Both read from LUNIN into LINE (130 characters), counting each line in
// NLINES, write their summary on LUNMSG (PROG the program's name in the
// messages) and fill the header records of CTX; INULL and RNULL are the
// nulls of those records.  IEND: 0, or 2 when the input ended inside the
// header.  NSAMP: the number of points; SCALE: the factor for the values
// (1.0 unless the header divides them); DT: the sampling interval (0.0 when
// the header gives none); DTYPE: 1 acceleration, 2 velocity, 3
// displacement (0 for volume 1).  A line out of its order ends the run
// ("Confused at line #"), and so does a count, kind or interval that cannot
// be read, through WOE(-2).

// The style-6 header of a VOLUME 1 or 2 series.
void HDSTY6(KrmContext& ctx, int lunin, int lunmsg, std::string_view prog, int volume, int inull, float rnull,
            std::string& line, int& nlines, int& iend, int& nsamp, float& scale, float& dt, int& dtype);

// The style-4 header of a corrected series.
void HDSTY4(KrmContext& ctx, int lunin, int lunmsg, std::string_view prog, int inull, float rnull, std::string& line,
            int& nlines, int& iend, int& nsamp, float& scale, float& dt, int& dtype);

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

void HDSTY6(KrmContext& ctx, int lunin, int lunmsg, std::string_view prog, int volume, int inull, float rnull,
            std::string& line, int& nlines, int& iend, int& nsamp, float& scale, float& dt, int& dtype);

void HDSTY4(KrmContext& ctx, int lunin, int lunmsg, std::string_view prog, int inull, float rnull, std::string& line,
            int& nlines, int& iend, int& nsamp, float& scale, float& dt, int& dtype);

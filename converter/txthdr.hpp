// The free-text header parser of the CIT/EERL, USC and CSMIP layouts and
// of the maker's tabular and digitizer layouts: header lines into the
// header records, the style refinement, the dates and the summary.
#pragma once

#include <string>
#include <string_view>

#include "converter/krmrec.hpp"

// Reads the text header from LINE (130 characters, in and out) on, through
// the line that ends it.  VOLUME 2 leaves out the last summary lines.
// IEND: 0, or 2 when the input ended inside the header.  NSAMP: the number
// of points stated, else 0.  SCALE: 98.0665 for g/10 units, else as passed.
// The fields found go to the header records of CTX.
void TXTHDR(KrmContext& ctx, int iunit, int lunmsg, int iecho, std::string_view prog, int volume, int inull,
            float rnull, std::string& line, float& style, int& nline, int& iend, int& nsamp, float& scale);

namespace krm {

// The layouts this converter reads, each with the units of its values:
// the tail of the line on standard error that goes with a refused input.
std::string_view layouts_read();

// The report of a header line that does not fit its layout: "Confused at
// line #" NLINE; ends the run.
[[noreturn]] void confused(int lunmsg, std::string_view prog, int nline);

// The report that the number of time-series values cannot be picked up
// from LINE (input line NLINE); ends the run.
[[noreturn]] void cannot_pick_up(int lunmsg, std::string_view prog, int nline, std::string_view line);

}  // namespace krm

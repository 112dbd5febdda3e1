// Volume-2 header and separating-line readers of the free-text styles.
// RDV2HD reads a full corrected-file header: the repeated volume-1 text
// header, then the block of fixed-wording lines up to the line that gives
// the number of points, the kind of data and the sampling interval.  RDSEPL
// reads that one line, as the last line of a full header (mode "last") or
// as the line that separates two series of one component (mode "first").
#pragma once

#include <string>
#include <string_view>

#include "converter/krmrec.hpp"

// Both fill the header records of CTX and give NSAMP, the number of
// points; DTYPE, the data type (1 acceleration, 2 velocity, 3
// displacement); DT, the sampling interval.  LUNIN and LUNMSG: the input
// and the console; PROG: the program's name in the messages; INULL and
// RNULL: the nulls of the records; NLINES counts the input lines.  A count,
// kind or interval that cannot be read ends the run through WOE(-2).

// Reads a full header from LUNIN into LINE (the last header line stays
// there).  IECHO is not used; STYLE: the style code, which the text header
// may refine; IEND: 0, or 2 when the input ended inside the header; SCALE:
// 1.0.
void RDV2HD(KrmContext& ctx, int lunin, int lunmsg, int iecho, std::string_view prog, int inull, float rnull,
            std::string& line, float& style, int& nlines, int& iend, int& nsamp, int& dtype, float& dt, float& scale);

// Takes the count, kind, units and interval from LINE, which must hold
// " POINTS OF " (else the run ends through WOE(0)); it reads nothing.  A
// count or interval that disagrees with NSAMP or DT as they come in (those
// of the series before; 0 or the null: none) is reported, and this line's
// is used.  UNITS (10 characters) := the unit string found.
void RDSEPL(KrmContext& ctx, std::string_view mode, int lunmsg, std::string_view prog, int nlines,
            std::string_view line, std::string& units, int inull, float rnull, int& nsamp, int& dtype, float& dt);

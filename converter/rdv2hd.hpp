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

// Both fill the header records of CTX.
void RDV2HD(KrmContext& ctx, int lunin, int lunmsg, int iecho, std::string_view prog, int inull, float rnull,
            std::string& line, float& style, int& nlines, int& iend, int& nsamp, int& dtype, float& dt, float& scale);

void RDSEPL(KrmContext& ctx, std::string_view mode, int lunmsg, std::string_view prog, int nlines,
            std::string_view line, std::string& units, int inull, float rnull, int& nsamp, int& dtype, float& dt);

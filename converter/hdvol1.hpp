// The volume-1 header block: the free-text header, then the numeric header
// lines before the values.
#pragma once

#include <string>
#include <string_view>

#include "converter/krmrec.hpp"

// Reads one series' header.  IEND: 0, or 2 when the input ended inside it.
// NSAMP from the text header; IDTYPE 0; DT set for the digitizer layout
// (style 7) only; SCALE from the text header's units.  The fields found go
// to the header records of CTX.
void HDVOL1(KrmContext& ctx, int iunit, int lunmsg, int iecho, std::string_view prog, int inull, float rnull,
            std::string& line, float& style, int& nline, int& iend, int& nsamp, int& idtype, float& dt, float& scale);

// The SMC header writer and the instrument-code lookup.
#pragma once

#include <string_view>

#include "converter/krmrec.hpp"

// The SMC instrument code of a 10-character instrument type, or -1.  The
// comparison is exact and case-sensitive; trailing blanks do not count.
int INSTCD(std::string_view name);

// Fills /SMCCOM/ of CTX from its /HDRCOM/ and /TXTCOM/ and the arguments and
// writes the SMC records before the data (text header, integer and real
// headers, four comments) on unit IOUT.
void WRSMCH(KrmContext& ctx, int iout, int inull, float rnull, int dtype, int nvals, float dt, int volume, float style,
            std::string_view ordinal, std::string_view infile, std::string_view prog, std::string_view version);

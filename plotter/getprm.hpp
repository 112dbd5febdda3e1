// The plotter's command line: data files, the title file, positional
// numbers, keywords, value lists, the run-message file and the plot file.
#pragma once

#include <string>

#include "plotter/plotctx.hpp"

// Reads the whole command line into the run options and the /PLTCOM/ and
// /TTLCOM/ fields of CTX; MAXDF is the limit of data files.  The integer
// work array of CTX (at least 286 elements) holds the scanner's stack and
// the name table.  Ends the run itself on help requests and on every error.
void GETPRM(PlotContext& ctx, int maxdf);

// The parser behind GETPRM: ISTACK (NSTACK elements) is the scanner's stack,
// NAMES (NNAMES elements) the name table; the four work texts are the
// scanner's work space (1024), the line (512), a fetched name (132) and the
// remembered full name (133).
void PRMPRS(PlotContext& ctx, int maxdf, int* istack, int nstack, int* names, int nnames, std::string& work,
            std::string& line, std::string& name, std::string& full);

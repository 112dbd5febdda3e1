// The converter's main program: one input accelerogram file into one SMC
// file per time series.
#pragma once

#include <string_view>

#include "converter/krmrec.hpp"

// The whole run: the command line, the input's format, then series after
// series: its output name, its header, its values into its SMC file.  A run
// that converted at least one series and lost none ends normally (ENDRUN);
// one that converted none or lost a series ends with status 2, and errors
// end it through WOE.
void KRMAIN();

// Stores TEXT, cut or blank-padded to 30 characters, as the earthquake name
// of CTX.
void SAVPRE(KrmContext& ctx, std::string_view text);

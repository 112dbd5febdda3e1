// The title block: every text the page frame writes around the traces,
// stored once per run in the title-string list of /TTLCOM/.
#pragma once

#include "plotter/pltrec.hpp"

// Builds the time-axis label, the unit labels of every data kind and the
// title lines for N traces: the stage line, the title file's lines (from
// OPT.LUNTTL, which the caller closes) or the data-file names, and the peak
// line.  STAGE: each trace's processing stage; RATE the common sample rate
// (-1.0 when the traces differ).
void TITLES(const RunOptions& opt, int n, const TraceReals& stage, float rate);

// The title lines of the last TITLES by their source: NAMES lines that are
// data-file names (one for each trace), FILE lines from the title file (the
// too-many-lines message included).  The rest are the stage and peak lines.
struct TitleSources {
  int names = 0;
  int file = 0;
};
const TitleSources& title_sources();

// The title block: every text the page frame writes around the traces,
// stored once per run in the title-string list of /TTLCOM/.
#pragma once

#include "plotter/plotctx.hpp"

// Builds the time-axis label, the unit labels of every data kind and the
// title lines for N traces in the title block of CTX.ttlcom: the stage line,
// the title file's lines (from CTX.opt.LUNTTL, which the caller closes) or
// the data-file names, and the peak line; CTX.title_sources tells their
// sources.  STAGE: each trace's processing stage; RATE the common sample
// rate (-1.0 when the traces differ).
void TITLES(PlotContext& ctx, int n, const TraceReals& stage, float rate);

// The page frame: fresh sheets, titles, box frames, limits, unit labels,
// time axes, peak marks and start-time marks.
#pragma once

#include <string>

#include "plotter/plotctx.hpp"

// Everything of one time page but the traces, for the group of traces F to
// L (1-based) of the NTRC of CTX, with the layout of CTX.pltall and the
// ranges of the engine arrays.  IPG is 1 on a group's first page and 0 on
// return; BOXBOT is set back to BOXY0 when a fresh sheet starts.
void PLTPAG(PlotContext& ctx, int& ipg, int f, int l);

// One time axis as a row of ticks at whole tick steps: K 1 under a box (with
// numbers), 2 over it.  XS and YS are two-element work arrays.
void PAGMRK(int k, float ya, float tk, float ls, float cx, int xaxmod, float tickdt, float lbldt, float* xs, float* ys,
            std::string& text);

// The page frame: fresh sheets, titles, box frames, limits, unit labels,
// time axes, peak marks and start-time marks.
#pragma once

#include <span>
#include <string>

#include "plotter/pltrec.hpp"

// Everything of one time page but the traces, for the group of traces F to
// L (1-based) of N.  IPG is 1 on a group's first page and 0 on return;
// BOXBOT is set back to BOXY0 when a fresh sheet starts.
void PLTPAG(RunOptions& opt, int& ipg, float boxy0, float& boxbot, std::span<const float> ylow,
            std::span<const float> yhigh, float lbldt, int f, int l, int n, int nboxpg, float boxh, float boxgap);

// One time axis as a row of ticks at whole tick steps: K 1 under a box (with
// numbers), 2 over it.  XS and YS are two-element work arrays.
void PAGMRK(int k, float ya, float tk, float ls, float cx, int xaxmod, float tickdt, float lbldt, float* xs,
            float* ys, std::string& text);

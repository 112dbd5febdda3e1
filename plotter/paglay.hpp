// Page layout: the plot area, the boxes of a sheet and the amplitude range
// of every trace's box.
#pragma once

#include "plotter/plotctx.hpp"

// Sets the plot area of the window and fills the layout values of
// CTX.pltall (NBOXPG, BOXH, BOXGAP, BOXY0) and the ranges YLOW and YHIGH of
// the engine arrays for the NTRC traces (YLOW = YHIGH: not plotted).
void PAGLAY(PlotContext& ctx);

// The plotting engine: every page of a run, trace by trace, through the
// plotting layer's window.
#pragma once

#include "plotter/plotctx.hpp"

// Whether pages are short (under 4 seconds) by the tick fields of P: their
// time length and axes come from the axis routine instead of the tick row.
bool short_pages(const PltCom& p);

// The y window of a box from BOT to TOP (page proportions) whose amplitude
// range is YLO..YHI, widened onto the plot area: U0Y and U1Y of the window.
void box_window(float ylo, float yhi, float bot, float top, float& u0y, float& u1y);

// Draws every page of the NTRC traces of CTX, with the engine arrays that
// the work-array split has made in CTX; keeps what lasts in CTX.pltall.
void PLTALL(PlotContext& ctx);

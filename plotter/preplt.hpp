// Plot preparation: checks the layout options, reads the headers of every
// data file, and fills the trace table, kinds, peaks, limits, start-time
// labels, titles and ticks of the plotter's records.
#pragma once

#include "plotter/plotctx.hpp"

// Runs once after the command line on the options and records of CTX.  Its
// work arrays IWORK (at least the number of data files) and RWORK (at least
// 256) are used as work space.  Ends the run itself on every error; returns
// with every data file positioned at its first data block or closed, and
// the title file closed.
void PREPLT(PlotContext& ctx);

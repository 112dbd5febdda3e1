// The engine's entry: carves the main program's work arrays and draws.
#pragma once

#include <span>

#include "plotter/plotctx.hpp"

// The engine's arrays for N traces carved from IWORK and RWORK, each trace
// with a buffer region of its own when LPRIV; arrays too small end the run.
EngineArrays carve_work(std::span<int> iwork, std::span<float> rwork, int n, bool lpriv);

// Makes the engine arrays of CTX from its work arrays for its NTRC traces
// and draws every page; too small arrays end the run.
void WRKSPL(PlotContext& ctx, bool lpriv);

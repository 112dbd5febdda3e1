// The engine's entry: carves the main program's work arrays and draws.
#pragma once

#include "plotter/pltrec.hpp"

// IWORK (NIW integers) and RWORK (NRW reals) become the engine's per-trace
// arrays and its sample buffer; too small arrays end the run.
void WRKSPL(RunOptions& opt, const int* keys, int n, bool lpriv, int* iwork, int niw, float* rwork, int nrw);

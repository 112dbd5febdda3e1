// The peak scan of one trace over the plotted window, and amplitude rounding
// to two significant digits.
#pragma once

#include "plotter/pltrec.hpp"

// The smallest (TMIN, VMIN) and largest (TMAX, VMAX) sample of the trace of
// TC with key KEY inside TBEG..TEND, the first of equal extremes kept.  WORK
// (NWORK reals) holds the pieces read; RATE 0.0 for time/value pairs; T0
// the trace's first-sample time.  A window without samples leaves VMIN
// 1.0E30, VMAX -1.0E30 and both times 0.0.
void PEAKS(TrcCom& tc, int key, float& tmin, float& vmin, float& tmax, float& vmax, float* work, int nwork, float rate,
           float t0, float tbeg, float tend);

// X rounded to two significant digits: one step up (UP) or down from its
// truncation.
float RND2SG(float x, bool up);

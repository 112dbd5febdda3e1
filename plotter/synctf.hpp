// Start-time synchronisation: every trace on one time axis, offset from the
// earliest corrected start, with the tables that show the correction.
#pragma once

#include <array>

#include "plotter/plotctx.hpp"

// The header's start-time fields of each trace: year, day of the year, hour,
// minute, second, millisecond, microsecond (the file's undefined marker
// where missing), and the corrections from its real header (0.0 where
// missing).
struct StartTimes {
  std::array<std::array<int, 7>, kMaxTraces> fields{};
  TraceReals lag{};     // component sample lag
  TraceReals clock{};   // clock correction
  TraceReals tstart{};  // pad value
};

// Synchronises N traces (2 to 20) within the window W: writes the three
// tables on CTX.opt.MSGLUN (names from the first 20 characters of TSLBL),
// sets TOFSET of CTX.trccom and REF: the reference trace, 0 when all starts
// match, -1 when no synchronisation was done.  IUND: the integer undefined
// marker.
void SYNCTF(PlotContext& ctx, int n, float w, const StartTimes& st, int iund, int& ref);

// Whether the N values of the neighbouring units BIG and SMALL (smaller unit
// from LOW to HIGH) lie close enough: STATUS -1 when not, the earlier trace
// of a pair across a boundary of BIG, or unchanged.
void TFSRNG(int n, const int* big, const int* small, int low, int high, int& status);

// A pair (B, S) of two traces across a boundary: R 1 or 2, the earlier one,
// or -1 when they are not neighbours.
void YRDAYS(const int* b, const int* s, int low, int high, int& r);

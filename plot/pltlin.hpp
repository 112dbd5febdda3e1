// Polylines through the data window, arrows, patterned segments and curve
// pieces, and three small queries.
#pragma once

// A polyline through N points X(1 + k INCX), Y(1 + k INCY) in data units;
// points off the page are skipped (the line resumes with a move).  ISYM >= 0
// puts that marker at every point drawn.
void PLTLIN(const float* x, int incx, const float* y, int incy, int n, int isym);

// An arrow in device units along the plot axes: tip at (X, Y), tail at
// (X, Y + LEN), barbs 0.3 LEN long.
void ARROWV(float x, float y, float len);
// The same along x: tail at (X + LEN, Y).
void ARROWH(float x, float y, float len);

// A segment drawn with a repeating pattern of NPAT elements: element i
// starts at the fraction POS(i) of a period of PATLEN device units and draws
// by CODES(i): 1 a marker, 2 a line, 3 nothing, 4 a tick cross, 5 a tick.
// PHASE: the pattern position at the start, and at the end on return.
void PLTDSH(float& phase, int ipen, float x1, float y1, float x2, float y2, float patlen, float tick, const int* codes,
            const float* pos, int npat);

// Piece I of N of a smooth curve: joins P2 and P3 of the four points X, Y
// (P4 sets the slope at P3) with a cubic, stepping STEP in x; solid, or with
// the pattern of PLTDSH when DASH.
void PLTDSL(int i, int n, float step, const float* x, const float* y, bool dash, float& phase, float patlen, float tick,
            const int* codes, const float* pos, int npat);

// A query of the device: true, except for CODE 6 when unit 6 is a terminal
// (always here) on the screen (device 101) or on devices 2 to 8 whose DVGETF
// reply begins with a blank.
bool PLTQRY(int code);
// A pen-up move to (0.02, 0.98) device units; on devices up to 8, with
// unit 6 a terminal, 200 times a text of 17 blanks and "." at (0.02, 0.98),
// page proportions, each followed by the same move.
void PLTBLK();
// The inquiry of no device.
void NODVIQ(int& idev, int& luntop, float& xmax, float& ymax);

// Marker symbols drawn as strokes through PLTPEN; the drivers' CYMBL2 uses it.
#pragma once

// Marker ISYM (shape MOD(ISYM, 14): 0 square, 1 octagon, 2 triangle, 3
// plus, 4 diagonal cross, 5 diamond, ..., 13 vertical bar; none when
// negative) of SIZE centred on (X, Y), device units along the plot axes,
// drawn through PLTPEN.  NFILL concentric copies, each smaller (1 for NFILL
// 0 or less, 3 above 20, always 1 for the open shapes 3, 4, 8, 9, 11 and
// 13); the square, octagon, triangle and diamond end with a mark at the
// centre.
void SYMSTK(float x, float y, float size, int isym, int nfill);

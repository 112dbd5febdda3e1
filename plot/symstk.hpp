// Marker symbols drawn as strokes through PLTPEN; the drivers' CYMBL2 uses it.
#pragma once

void SYMSTK(float x, float y, float size, int isym, int nfill);

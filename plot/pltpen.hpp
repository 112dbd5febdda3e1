// Pen moves, off-page handling, unit conversion and the window.
#pragma once

#include <string_view>

#include "plot/pltrec.hpp"

// The layer's pen operation: (X, Y) in device units along the plot axes
// with pen code IPEN (3 move, 2 draw, -999 end of page, 999 end of
// plotting), turned onto the device for a portrait plot ((EXTY - Y, X)),
// kept on the page (PLTOFF) and handed to DVPLOT.  The first of a run of
// clamped points is marked with a cross and the note "attempt to plot off
// the page".
void PLTPEN(float x, float y, int ipen);
// Whether (X, Y), device units along the plot axes, lies outside the page
// limits; a point on a limit is on the page.
bool OFFPAG(float x, float y);
// Moves (X, Y), device units of the device axes, from beyond the page
// limits onto the nearest limit, CLAMPED := true.  A point less than a
// millionth (relative) beyond the upper limits stays where it is, and the
// screen (device 101) is never clamped.
void PLTOFF(float& x, float& y, bool& clamped);
// (X, Y), device units of the device axes, limited to the page limits.
void PLTCLP(float& x, float& y);
// VALUE converted along AXIS ("x" or "y", either case) from the unit FROM
// to the unit TO, each code in capitals or in small letters: PU device
// units, PP page proportion (0 to 1 of EXTX or EXTY), DU data units of the
// window, RD a distance in data units.  The pairs: PP, PU, DU or RD to PU;
// PP, PU (0 for VALUE 0 or less) or DU to PP; PP to DU.  Any other pair or
// axis, or a code in mixed case, ends the run through WOE(0).
float PLTCNV(float value, std::string_view axis, std::string_view from, std::string_view to);
// The window: data values U0..U1 along each plot axis mapped onto the page
// proportions P0..P1.
void PLTWIN(float u0x, float u1x, float u0y, float u1y, float p0x, float p1x, float p0y, float p1y);
// The text angle, in degrees, of PLTTXT, PLTTXC and PLTSY2.
void PLTANG(float angle);

// The window and the text angle as they stand.
const WINREC& plot_window();
// One pair of the window at a time: the data range along x or y, or the
// page proportions it falls onto.
void set_data_x(float u0x, float u1x);
void set_data_y(float u0y, float u1y);
void set_plot_x(float p0x, float p1x);
void set_plot_y(float p0y, float p1y);

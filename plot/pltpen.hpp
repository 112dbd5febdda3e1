// Pen moves, off-page handling, unit conversion and the window.
#pragma once

#include <string_view>

#include "plot/pltrec.hpp"

void PLTPEN(float x, float y, int ipen);
bool OFFPAG(float x, float y);
void PLTOFF(float& x, float& y, bool& clamped);
void PLTCLP(float& x, float& y);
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

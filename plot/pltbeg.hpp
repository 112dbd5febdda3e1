// Starting plotting, changing pages, ending plotting, asking the device.
#pragma once

#include <string_view>

// Starts plotting: PLTINI with the window and the character height reset
// and the device started.  LANDSCAPE false turns the plot by 90 degrees
// (portrait).  LUNIN: the unit of operator replies (0 or less: none);
// LUNMSG: the unit of the layer's notes and prompts.  A4 and A5 are
// accepted and not used.  NAME: the plot-file name for the driver (blank:
// its own default).
void PLTBEG(bool landscape, int lunin, int lunmsg, int a4, int a5, std::string_view name);
// The start itself: keeps the orientation and the units, asks the device
// (DVINQ), resets the window (RESET) and the character height (RESET, or
// the run's first start: 0.13/8 of the extent along plot y), sets the
// extents along the plot axes and, at the first start, the page limits.
// OPEN starts the device: the note of its device code on LUNMSG, DVSETF,
// DVINIT (MODE 2 for the KPS and screen drivers), DVCSIZ.  A later start
// closes the open page and goes on on the same device when its code is
// below 10, else first ends plotting on the old one.  No page is begun
// afterwards.
void PLTINI(bool landscape, bool reset, bool open, int lunin, int lunmsg, int a4, int a5, std::string_view name);
// Begins a new page: closes the open one (PAGCHG), then a page is open.
void PLTNEW();
// Closes the current page: DVPLOT(0, 0, -999) when one is open; then no
// page is open and the off-page count is 0.  Before the first page, devices
// 2 and 4 with an operator first prompt and read one reply (device 4 then
// ends a page at once).
void PAGCHG();
// Ends plotting: DVPLOT(0, 0, 999), which closes the open page itself.
void PLTEND();
// The device inquiry (DVINQ) along the plot axes: XMAX and YMAX exchanged
// for a portrait plot.
void PLTINQ(int& idev, int& luntop, float& xmax, float& ymax);

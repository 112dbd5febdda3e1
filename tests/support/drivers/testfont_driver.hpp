// A plot driver for in-process tests of code that asks the driver only for
// its device and its fonts: no device (IDEV 0, LUNTOP 0, 1.0 by 1.0) and one
// font, "TESTFONT" (index 7); MODE 2 names Courier for any other index.
// Starting it or drawing with it ends the run through WOE(0).
#pragma once

namespace testfont {

// Installs the driver as the run's plot driver (after kt::fresh()).
void install();

}  // namespace testfont

// The time-series plotter's main program, shared by both editions.
#pragma once

// The whole run: library start-up, the defaults, the command line, the
// banner, plot preparation, every page through the installed driver, the
// "Output plot file =" report of the file the driver wrote, and the data
// files closed.  A normal run ends through ENDRUN; every error, and a help
// request, ends the run on its way (WOE).
void PLTMAN();

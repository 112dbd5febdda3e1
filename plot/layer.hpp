// The plotting layer's own records, module-wide for the whole run: for the
// layer's sources and for tests that look at them.  Drivers get the plot
// state from the layer as an argument; programs use the layer's routines.
#pragma once

#include "plot/pltrec.hpp"

PLTREC& pltrec();
PAGLIM& paglim();
WINREC& winrec();

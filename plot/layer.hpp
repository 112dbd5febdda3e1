// The plotting layer's own records, module-wide for the whole run: for the
// layer's sources and for tests that look at them.  Drivers get the plot
// state from the layer as an argument; programs use the layer's routines.
#pragma once

#include "plot/pltrec.hpp"

// Page limits in device units of the device axes.
struct PAGLIM {
  float XMIN = 0.0f;
  float YMIN = 0.0f;
  float XMAX = 0.0f;
  float YMAX = 0.0f;
};

PLTREC& pltrec();
PAGLIM& paglim();
WINREC& winrec();

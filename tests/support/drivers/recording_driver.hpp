// A plot driver for tests of the plotting layer: it answers as the device it
// is told to be and records every call it receives, in order.  Its CYMBL2
// draws markers through SYMSTK as every driver does.
#pragma once

#include <string>
#include <vector>

namespace rec {

struct Call {
  std::string op;            // "INQ", "SETF", "OPT", "INIT", "PLOT", "CYMBL2", "PEN", "FONT", "CSIZ"
  float x = 0.0f, y = 0.0f;  // PLOT, CYMBL2: the point as received; INIT: x is A
  int ipen = 0;              // PLOT: pen code; INIT: mode; PEN, FONT: the number; OPT: N
  float height = 0.0f;       // CYMBL2; CSIZ: the height received
  float angle = 0.0f;
  std::string text;  // CYMBL2: the text; SETF: the name; OPT: the option; INIT: B
  int nchar = 0, isymbl = 0, nfill = 0;
  bool center = false;
};

// The device the driver answers as (program start: IDEV 10, 3150 x 2400,
// DVCSIZ leaves the height).
struct Device {
  int idev = 10;
  int luntop = 0;
  float xmax = 3150.0f;
  float ymax = 2400.0f;
  float csiz = 0.0f;               // > 0: DVCSIZ answers this height
  std::vector<std::string> fonts;  // names that DVFNAM (mode 1) finds, as index 1, 2, ...
};

// Installs the recording driver as the run's plot driver (after kt::fresh()).
void install();

Device& device();
std::vector<Call>& calls();  // every call since the last clear()
void clear();
// Only the PLOT calls, as "x y pen" lines with up to 6 significant digits.
std::vector<std::string> plots();

}  // namespace rec

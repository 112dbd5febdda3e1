// The no-plot driver's device: the inquiry answers "no device" (IDEV 0) for
// the unit pool, and starting it ends the run.
#include "lib/woe.hpp"
#include "plot/driver.hpp"

void DVINQ(int& idev, int& luntop, float& xmax, float& ymax) {
  idev = 0;
  luntop = 0;
  xmax = 1.0f;
  ymax = 1.0f;
}

void DVINIT(float, std::string_view, int) { WOE(0); }

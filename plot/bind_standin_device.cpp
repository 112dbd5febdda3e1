// The device of the screen edition's stand-in driver: it answers the device
// inquiry as the screen does, so that plotting starts as on the screen, and
// says at the start that this build cannot draw there.
#include "lib/woe.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/pltrec.hpp"

void DVINQ(int& idev, int& luntop, float& xmax, float& ymax) {
  idev = 101;
  luntop = 0;
  xmax = 1.0f;
  ymax = 1.0f;
}

void DVINIT(float, std::string_view, int) {
  const int unit = pltrec().LUNMSG;
  plat::write_record(unit, "");
  plat::write_record(unit, " *** Sorry, but this build of SZLP cannot draw on the screen yet. ***");
  WOE(-2);
}

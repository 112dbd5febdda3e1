// A one-page plot on the screen driver, as the screen programs draw it:
// frame, a diagonal, a marker, text; then the end of plotting.
#include "lib/lunsubs.hpp"
#include "lib/profile.hpp"
#include "lib/utils.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltpen.hpp"
#include "plot/plttxt.hpp"
#include "plot/screen.hpp"

namespace {

void page() {
  static ScreenDriver driver;
  install_driver(driver);
  install_profile(kPlotterProfile);
  int nlun = 0, in = 0, imsg = 0, maxss = 0, maxch = 0;
  LIBINI(nlun, in, imsg, maxss, maxch);
  PLTBEG(true, in, imsg, 0, 0, "");
  PLTNEW();
  NEWPEN(1);
  PLTPEN(10.0f, 10.0f, 3);
  PLTPEN(629.0f, 10.0f, 2);
  PLTPEN(629.0f, 469.0f, 2);
  PLTPEN(10.0f, 469.0f, 2);
  PLTPEN(10.0f, 10.0f, 2);
  NEWPEN(1003);
  PLTPEN(629.0f, 469.0f, 2);
  PLTSYM(320.0f, 240.0f, 20.0f, 1);
  NEWPEN(2);
  PLTTXT(0.1f, 0.8f, "Screen page");
  PLTTXC(0.5f, 0.2f, "12.5");
  PLTEND();
  ENDRUN();
}

}  // namespace

int main(int argc, char** argv) { return plat::run_program(argc, argv, page); }

// Program entry of SZLP: the plotter drawing its plots on the screen.
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/screen.hpp"
#include "plotter/pltman.hpp"

int main(int argc, char** argv) {
  static ScreenDriver driver;
  return plat::run_program(argc, argv, [] {
    install_driver(driver);
    install_profile(kPlotterProfile);
    PLTMAN();
  });
}

// Program entry of PZLP: the plotter writing its plots into KPS files.
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plotter/pltman.hpp"
#include "psdriver/kpsplots.hpp"

int main(int argc, char** argv) {
  static KpsDriver driver;
  return plat::run_program(argc, argv, [] {
    install_driver(driver);
    install_profile(kPlotterProfile);
    PLTMAN();
  });
}

// Program entry of KRM, the accelerogram converter: it draws nothing, and
// runs with the no-plot driver.
#include "converter/krmain.hpp"
#include "convlib/noplots.hpp"
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"

int main(int argc, char** argv) {
  static NoPlotDriver driver;
  return plat::run_program(argc, argv, [] {
    install_driver(driver);
    install_profile(kConverterProfile);
    KRMAIN();
  });
}

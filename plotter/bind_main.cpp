// Program entry of both plotter editions; the plot driver is chosen by the
// link line.
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "plotter/pltman.hpp"

int main(int argc, char** argv) {
  return plat::run_program(argc, argv, [] {
    install_profile(kPlotterProfile);
    PLTMAN();
  });
}

// Program entry of KPSVU.
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "replay/kpsvwm.hpp"

int main(int argc, char** argv) {
  return plat::run_program(argc, argv, [] {
    install_profile(kReplayProfile);
    KPSVWM();
  });
}

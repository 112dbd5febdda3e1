// Program entry of the accelerogram converter.
#include "converter/krmain.hpp"
#include "lib/profile.hpp"
#include "platform/platform.hpp"

int main(int argc, char** argv) {
  return plat::run_program(argc, argv, [] {
    install_profile(kConverterProfile);
    KRMAIN();
  });
}

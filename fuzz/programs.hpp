// The programs' entries as their mains give them to plat::run_program: the
// plot driver and the library profile installed, then the main routine
// (plotter/pzlp_main.cpp, replay/kpsvu_main.cpp, converter/krm_main.cpp,
// splitter/partix_main.cpp).  A target links the libraries of the entry it
// runs; the others are never emitted.
#pragma once

#include "converter/krmain.hpp"
#include "convlib/noplots.hpp"
#include "lib/profile.hpp"
#include "plot/driver.hpp"
#include "plot/screen.hpp"
#include "plotter/pltman.hpp"
#include "psdriver/kpsplots.hpp"
#include "replay/kpsvwm.hpp"
#include "splitter/pxmain.hpp"

namespace fz {

inline void pzlp_entry() {
  static KpsDriver driver;
  install_driver(driver);
  install_profile(kPlotterProfile);
  PLTMAN();
}

inline void kpsvu_entry() {
  static ScreenDriver driver;
  install_driver(driver);
  install_profile(kReplayProfile);
  KPSVWM();
}

inline void krm_entry() {
  static NoPlotDriver driver;
  install_driver(driver);
  install_profile(kConverterProfile);
  KRMAIN();
}

inline void partix_entry() { PXMAIN(); }

}  // namespace fz

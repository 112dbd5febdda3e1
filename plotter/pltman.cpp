// The plotter's road: library start-up, defaults, command line, banner,
// preparation, pages, plot-file report, closing.
#include "plotter/pltman.hpp"

#include "lib/lunsubs.hpp"
#include "lib/woe.hpp"
#include "platform/platform.hpp"
#include "plotter/pltrec.hpp"

namespace {

void banner(int unit) {
  plat::write_record(unit, "");
  plat::write_record(unit, "     ZELPAR.");
  plat::write_record(unit, "     Time series plotting program for KESTR data,");
  plat::write_record(unit, "     16jan92 version.");
}

}  // namespace

void PLTMAN() {
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  RunOptions opt;  // start values
  opt.MSGLUN = imsg;
  if (nlun < 5) WOE(0);
  PLTDEF();

  banner(opt.MSGLUN);
  if (opt.NDFILE == 0) WOE(0);
}

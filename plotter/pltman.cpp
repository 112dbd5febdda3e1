// The plotter's road: library start-up, defaults, command line, banner,
// preparation, pages, plot-file report, closing.
#include "plotter/pltman.hpp"

#include "lib/lunsubs.hpp"
#include "lib/woe.hpp"
#include "platform/platform.hpp"

namespace {

// The main program's run options.
struct RunOptions {
  int msglun = 0;
  bool lrotat = false;
  bool lrmpad = false;
  bool lsync = true;
  bool lclkcr = true;
  float tpage = -12345.0f;
  int iscrn = 0;
  int ihcopy = 0;
  int ipfnam = 0;
  int ndfile = 0;
};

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
  RunOptions opt;
  opt.msglun = imsg;
  if (nlun < 5) WOE(0);

  banner(opt.msglun);
  if (opt.ndfile == 0) WOE(0);
}

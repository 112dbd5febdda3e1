// The plotter's road: library start-up, defaults, command line, banner,
// preparation, pages, plot-file report, closing.
#include "plotter/pltman.hpp"

#include "lib/lunsubs.hpp"
#include "lib/woe.hpp"
#include "platform/platform.hpp"
#include "plotter/getprm.hpp"
#include "plotter/pltrec.hpp"
#include "plotter/preplt.hpp"

namespace {

constexpr int kIntWork = 300;   // the integer work array
constexpr int kRealWork = 592;  // the real work array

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
  int iwork[kIntWork] = {};
  float rwork[kRealWork] = {};
  GETPRM(opt, kMaxTraces, iwork, kIntWork);

  banner(opt.MSGLUN);
  if (opt.NDFILE == 0) WOE(0);

  PREPLT(opt, iwork, kIntWork, rwork, kRealWork);

  // Drawing is not part of this build: say so and end as a failure.
  plat::write_record(opt.MSGLUN, "");
  plat::write_record(opt.MSGLUN, " *** Sorry, but this build of ZELPAR cannot draw plots yet. ***");
  WOE(-2);
}

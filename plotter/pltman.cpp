// The plotter's road: library start-up, defaults, command line, banner,
// preparation, pages, plot-file report, closing.
#include "plotter/pltman.hpp"

#include <algorithm>
#include <string>

#include "lib/bbfsubs.hpp"
#include "lib/lunsubs.hpp"
#include "lib/sssubs.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/pltbeg.hpp"
#include "plotter/getprm.hpp"
#include "plotter/plotctx.hpp"
#include "plotter/preplt.hpp"
#include "plotter/wrkspl.hpp"

namespace {

constexpr int kNameLength = 132;  // the plot-file name text

void banner(int unit) {
  plat::write_record(unit, "");
  plat::write_record(unit, "     ZELPAR.");
  plat::write_record(unit, "     Time series plotting program for KESTR data,");
  plat::write_record(unit, "     16jan92 version.");
}

// Plotting through the installed driver, the report of the plot file it wrote,
// and the closing of the data files that are still open.  IN and IMSG are
// the library's input and message units: the plotting layer's notes and
// prompts go there, not to a run-message file.
void plot_pages(PlotContext& ctx, int in, int imsg) {
  RunOptions& opt = ctx.opt;
  if (opt.ISCRN == 0 && opt.IHCOPY == 0) opt.ISCRN = 1;
  std::string name(kNameLength, ' ');
  if (opt.IPFNAM != 0) SSGET(opt.IPFNAM, name);
  PLTBEG(!opt.LROTAT, in, imsg, opt.ISCRN, opt.IHCOPY, name);
  TrcCom& tc = ctx.trccom;
  WRKSPL(ctx, false);
  DVGETF(name);
  PLTEND();

  const int len = NBLAST(name);
  if (len > 0) {
    plat::write_record(opt.MSGLUN, "");
    if (len <= 105) {
      plat::write_record(opt.MSGLUN, "     Output plot file = " + name.substr(0, static_cast<std::size_t>(len)));
    } else {
      plat::write_record(opt.MSGLUN, "     Output plot file = ");
      plat::write_record(opt.MSGLUN, "     " + name.substr(0, static_cast<std::size_t>(std::min(len, 125))));
    }
  }
  for (int i = 0; i < tc.NTRC; ++i)
    if (tc.TRKEY[static_cast<std::size_t>(i)] > 0) BBFCLS(tc.TRKEY[static_cast<std::size_t>(i)], "keep");
  ENDRUN();
}

}  // namespace

void PLTMAN() {
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  PlotContext ctx;  // the run options at their start values, the work arrays
  ctx.opt.MSGLUN = imsg;
  if (nlun < 5) WOE(0);
  PLTDEF(ctx);
  GETPRM(ctx, kMaxTraces);

  banner(ctx.opt.MSGLUN);
  if (ctx.opt.NDFILE == 0) WOE(0);

  PREPLT(ctx);
  plot_pages(ctx, in, imsg);
}

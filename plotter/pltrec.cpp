// The plotter's records, their defaults, the title-string list and the run
// context that holds them.
#include "plotter/pltrec.hpp"

#include <algorithm>

#include "lib/sssubs.hpp"
#include "lib/woe.hpp"
#include "platform/onebased.hpp"
#include "plotter/plotctx.hpp"

// Negative sizes count as 0, since converting -1 to size_t would ask for a huge array.
PlotContext::PlotContext(int niw, int nrw)
    : iwork(static_cast<std::size_t>(std::max(niw, 0)), 0), rwork(static_cast<std::size_t>(std::max(nrw, 0)), 0.0f) {}

void PLTDEF(PlotContext& ctx) {
  ctx.pltcom = PltCom{};
  TtlCom& t = ctx.ttlcom;
  const TtlCom d{};
  // Copied field by field: handles, links and the title block's slots and line counts must
  // survive, while NXTSLT returns to 1.
  t.NXTSLT = d.NXTSLT;
  t.LBLMOD = d.LBLMOD;
  t.PKMODE = d.PKMODE;
  t.IFONT = d.IFONT;
  t.LUPCAS = d.LUPCAS;
  t.LNOXLB = d.LNOXLB;
  t.LNOYLB = d.LNOYLB;
  t.LNOTLB = d.LNOTLB;
  ctx.filcom = FilCom{};
}

void TTLADD(TtlCom& t, std::string_view text) {
  if (t.NXTSLT < 1 || t.NXTSLT > kTitleSlots) WOE(0);
  const int h = t.LUPCAS ? IS2INU(text) : IS2IN(text);
  const std::size_t k = plat::at1(t.NXTSLT);
  t.TTLHDL[k] = h;
  t.TTLLNK[k] = t.NXTSLT + 1;
  t.NXTSLT += 1;
  // Checked after storing, so string 50 is already in its slot, with NXTSLT 51, when the run ends.
  if (t.NXTSLT > kTitleSlots) WOE(0);
}

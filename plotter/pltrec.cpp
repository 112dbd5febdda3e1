// The plotter's shared records, their defaults and the title-string list.
#include "plotter/pltrec.hpp"

#include "lib/sssubs.hpp"
#include "lib/woe.hpp"
#include "platform/platform.hpp"

PltCom& pltcom() { return plat::module_record<PltCom>(); }
TtlCom& ttlcom() { return plat::module_record<TtlCom>(); }
TrcCom& trccom() { return plat::module_record<TrcCom>(); }
FilCom& filcom() { return plat::module_record<FilCom>(); }

// The title record is reset field by field, so its handles and links stay as they were; TTLADD
// overwrites them from the first slot on.
void PLTDEF() {
  pltcom() = PltCom{};
  TtlCom& t = ttlcom();
  const TtlCom d{};
  t.NXTSLT = d.NXTSLT;
  t.LBLMOD = d.LBLMOD;
  t.PKMODE = d.PKMODE;
  t.IFONT = d.IFONT;
  t.LUPCAS = d.LUPCAS;
  t.LNOXLB = d.LNOXLB;
  t.LNOYLB = d.LNOYLB;
  t.LNOTLB = d.LNOTLB;
  filcom() = FilCom{};
}

void TTLADD(std::string_view text) {
  TtlCom& t = ttlcom();
  if (t.NXTSLT < 1 || t.NXTSLT > kTitleSlots) WOE(0);
  const int h = t.LUPCAS ? IS2INU(text) : IS2IN(text);
  const std::size_t k = static_cast<std::size_t>(t.NXTSLT - 1);
  t.TTLHDL[k] = h;
  // The link names the following slot before it is filled: with NXTSLT 3, index 2 gets link 4.
  t.TTLLNK[k] = t.NXTSLT + 1;
  t.NXTSLT += 1;
  // Filling the last slot also ends in WOE, as its link would point past the table.
  if (t.NXTSLT > kTitleSlots) WOE(0);
}

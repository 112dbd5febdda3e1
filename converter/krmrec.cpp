// The converter's header records and their reset.
#include "converter/krmrec.hpp"

#include "platform/platform.hpp"

namespace {

// The input file's name for the lines on standard error (empty: none set).
struct InputName {
  // KRMARG sets this even when the open fails.
  std::string name;
};

std::string& input_name() { return plat::module_record<InputName>().name; }

}  // namespace

void set_input_name(std::string_view name) { input_name() = std::string(name); }

void tell_input(int line, std::string_view text) {
  std::string t = input_name().empty() ? std::string() : input_name() + ": ";
  if (line > 0) t += "line " + std::to_string(line) + ": ";
  t += text;
  plat::tell(t);
}

void SMCNUL(KrmContext& ctx, int inull, float rnull) {
  HdrCom& h = ctx.hdr;
  // These lists name the fields one by one: a field added to HdrCom but not here would carry its
  // value over from the series before.
  for (int* v : {&h.JDAY, &h.IYEAR, &h.IHOUR, &h.IMINUT, &h.ISECND, &h.IFRSEC, &h.ISTANO, &h.ISERNO, &h.IVERT,
                 &h.IHORIZ, &h.MAGSLT})
    *v = inull;
  for (float* v : {&h.STALAT, &h.STALON, &h.EQLAT, &h.EQLON, &h.TPERIO, &h.TDAMP, &h.TSENS, &h.EQMAG, &h.EPIDST,
                   &h.EQDEPT, &h.FBANDS[0], &h.FBANDS[1], &h.FBANDS[2], &h.FBANDS[3]})
    *v = rnull;
  // Zero, not rnull, is what marks a duration as not given.
  h.RECDUR = 0.0f;
  for (bool& b : h.UNITOK) b = false;
  SmcCom& s = ctx.smc;
  for (int& v : s.IHDR) v = inull;
  for (float& v : s.RHDR) v = rnull;
  TxtCom& t = ctx.txt;
  // Blanks each field at its present length, which keeps the declared widths.
  for (std::string* f : {&t.EQNAME, &t.STANAM, &t.STACOD, &t.AGENCY, &t.INSTYP, &t.YEARTX, &t.TIMETX, &t.PKACTX,
                         &t.MMAGTX, &t.MLMGTX, &t.MSMGTX, &t.DISTTX, &t.COMPTX, &t.MONTTX, &t.DAYTX, &t.TZONTX})
    f->assign(f->size(), ' ');
}

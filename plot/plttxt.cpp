// Text, numbers and marker symbols through the driver's CYMBL2.
#include "plot/plttxt.hpp"

#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "plot/driver.hpp"
#include "plot/layer.hpp"

namespace {

// The whole text goes to the driver together with the count up to its last nonblank, so "Hello"
// with three blanks behind it is passed with 5. The page proportions become device units here, by
// the extents kept in the plot state.
void text_at(float x, float y, std::string_view text, bool center) {
  const int n = NBLAST(text);
  if (n == 0) return;
  const PLTREC& p = pltrec();
  CYMBL2(x * p.EXTX, y * p.EXTY, p.CHHGT, text, winrec().ANGLE, n, 0, 0, center);
}

}  // namespace

void PLTCSZ(float h, float& linspy, float& chrszx, float& chrspx, float& chrszy) {
  PLTREC& p = pltrec();
  if (h > 0.0f) {
    p.CHHGT = h * (p.LANDSCAPE ? p.EXTY : p.EXTX);
  } else if (h < 0.0f) {
    p.CHHGT = -h;
  }
  // DVCSIZ takes the height by reference and the driver may replace it, so the sizes below must be
  // worked out after this call.
  if (h != 0.0f) DVCSIZ(p.CHHGT, p.LANDSCAPE);
  chrszy = p.CHHGT / p.EXTY;
  linspy = 1.5f * chrszy;
  chrszx = p.CHHGT / p.EXTX;
  chrspx = 1.5f * chrszx;
}

void PLTTXT(float x, float y, std::string_view text) { text_at(x, y, text, false); }

void PLTTXC(float x, float y, std::string_view text) { text_at(x, y, text, true); }

void PLTSYM(float x, float y, float size, int icode) { CYMBL2(x, y, size, " ", 0.0f, -1, icode, 0, true); }

void PLTSY2(float x, float y, float size, int icode, int nfill) {
  CYMBL2(x, y, size, " ", winrec().ANGLE, -1, icode, nfill, true);
}

void PLTNUM(float x, float y, int just, int kind, int ival, float rval, int ndig, std::string& text, int& status) {
  text.assign(text.size(), ' ');
  NUMFLD(kind, ival, rval, ndig, text, true, false, status);
  if (just == 0) {
    PLTTXT(x, y, text);
  } else if (just == 3) {
    // The field's trailing blanks are cut off before centring: -7 in a field of 10 goes out as a
    // text of two characters.
    const int m = NBLEN(text);
    PLTTXC(x, y, std::string_view(text).substr(0, static_cast<std::size_t>(m)));
  } else {
    WOE(0);
  }
}

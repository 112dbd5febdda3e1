// The installed plot driver and the interface routines that forward to it.
#include "plot/driver.hpp"

#include "lib/lunsubs.hpp"
#include "lib/woe.hpp"
#include "platform/platform.hpp"
#include "plot/layer.hpp"

namespace {

struct Installed {
  PlotDriver* driver = nullptr;
};

Installed& installed() { return plat::module_record<Installed>(); }

// The installed driver; a call without one is a program error.
PlotDriver& driver() {
  PlotDriver* d = installed().driver;
  // Nothing after this check guards the dereference below, so it relies on WOE(0) not returning.
  if (d == nullptr) WOE(0);
  return *d;
}

}  // namespace

void install_driver(PlotDriver& driver) {
  Installed& i = installed();
  // The check stands before the assignment, so a refused second install leaves the first driver in
  // place.
  if (i.driver != nullptr) WOE(0);
  i.driver = &driver;
  // The pool gets the forwarding DVINQ, not the driver itself, so i.driver must be set before the
  // pool asks.
  set_device_inquiry(DVINQ);
}

// In portrait, with EXTY 3150, the point (100, 200) at angle 0 becomes (2950, 100) at angle 90.
// The height is not turned; 0 or a negative value takes CHHGT.
SymbolSpot symbol_spot(const PLTREC& plot, float xx, float yy, float height, float angle) {
  SymbolSpot s{xx, yy, angle, height <= 0.0f ? plot.CHHGT : height};
  if (!plot.LANDSCAPE) {
    s.x = plot.EXTY - yy;
    s.y = xx;
    s.angle = angle + 90.0f;
  }
  return s;
}

void DVINQ(int& idev, int& luntop, float& xmax, float& ymax) { driver().dvinq(idev, luntop, xmax, ymax); }

void DVSETF(std::string_view name) { driver().dvsetf(name); }

void DVGETF(std::string& reply) { driver().dvgetf(reply); }

void DVOPT(std::string_view text, int n) { driver().dvopt(text, n); }

// The plot state is passed by reference, so what the driver writes into it is seen by the layer at
// once.
void DVINIT(float a, std::string_view b, int mode) { driver().dvinit(pltrec(), a, b, mode); }

void DVPLOT(float x, float y, int ipen) { driver().dvplot(x, y, ipen); }

void DVSYMB(float x, float y, float height, const std::int32_t* itext, float angle, int nchar) {
  driver().dvsymb(pltrec(), x, y, height, itext, angle, nchar);
}

void CYMBL2(float xx, float yy, float height, std::string_view text, float angle, int nchar, int isymbl, int nfill,
            bool center) {
  driver().cymbl2(pltrec(), xx, yy, height, text, angle, nchar, isymbl, nfill, center);
}

void NEWPEN(int n) { driver().newpen(n); }

void DVFNAM(int mode, bool& found, std::string& name, int& ifont) { driver().dvfnam(mode, found, name, ifont); }

void DVFONT(int ifont) { driver().dvfont(ifont); }

void DVCSIZ(float& height, bool flag) { driver().dvcsiz(height, flag); }

// A stand-in plot driver for the screen edition until its screen driver
// exists: it answers the inquiries as the no-plot driver does, knows the
// fonts as the screen driver will, and cannot draw.
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "plot/driver.hpp"
#include "plot/fontnames.hpp"

void DVINQ(int& idev, int& luntop, float& xmax, float& ymax) {
  idev = 0;
  luntop = 0;
  xmax = 1.0f;
  ymax = 1.0f;
}
void DVSETF(std::string_view) {}
void DVGETF(std::string& reply) { reply.assign(reply.size(), ' '); }
void DVOPT(std::string_view, int) {}
void DVINIT(float, std::string_view, int) { WOE(0); }
void DVPLOT(float, float, int) { WOE(0); }
void DVSYMB(float, float, float, const std::int32_t*, float, int) { WOE(0); }
void CYMBL2(float, float, float, std::string_view, float, int, int, int, bool) { WOE(0); }
void NEWPEN(int) {}
// One font, "modern", as the screen driver has; the PostScript and stroke
// font names are accepted as it.
void DVFNAM(int mode, bool& found, std::string& name, int& ifont) {
  if (mode == 2) {
    found = ifont == 1;
    std::string v = "modern";
    v.resize(name.size(), ' ');
    name = v;
    return;
  }
  std::string n = name.substr(0, static_cast<std::size_t>(NBLAST(name)));
  found = n == "modern" || n == "MODERN" || find_postscript_font(name) != 0 || find_stroke_font(name) != 0;
  ifont = 1;
}
void DVFONT(int) {}
void DVCSIZ(float&, bool) {}

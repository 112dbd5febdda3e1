// The font lookup of the screen edition's stand-in driver (the no-plot
// driver with this lookup, until the screen driver exists): one font,
// "modern", as the screen driver has; the PostScript and stroke-font names
// are accepted as it.
#include <string>

#include "lib/strings.hpp"
#include "plot/driver.hpp"
#include "plot/fontnames.hpp"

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

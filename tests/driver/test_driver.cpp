// The font lookup of the plot driver for in-process tests of the library:
// the no-plot driver with one font name, "TESTFONT" (index 7).
#include <string>

#include "plot/driver.hpp"

void DVFNAM(int mode, bool& found, std::string& name, int& ifont) {
  if (mode == 2) {
    found = ifont == 7;
    std::string v = found ? "TESTFONT" : "Courier";
    v.resize(name.size(), ' ');
    name = v;
    return;
  }
  std::string n = name;
  while (!n.empty() && n.back() == ' ') n.pop_back();
  found = n == "TESTFONT";
  ifont = found ? 7 : 1;
}

// The no-plot driver's font lookup: it knows no font; MODE 2 names Courier.
#include <algorithm>
#include <string>

#include "plot/driver.hpp"

void DVFNAM(int mode, bool& found, std::string& name, int& ifont) {
  found = false;
  if (mode == 2) {
    const std::size_t n = name.size();
    name.assign(std::string_view("Courier").substr(0, std::min<std::size_t>(n, 7)));
    name.resize(n, ' ');
  } else {
    ifont = 1;
  }
}

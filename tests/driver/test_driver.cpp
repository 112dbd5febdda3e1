// A plot driver for in-process tests of the library: answers inquiries like
// the suite's drivers (highest unit 0) and knows one font name, "TESTFONT".
#include "lib/woe.hpp"
#include "plot/driver.hpp"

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
void DVFONT(int) {}
void DVCSIZ(float&, bool) {}

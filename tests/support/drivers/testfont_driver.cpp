/*
 * Hands one stateless driver object to the plotting layer: questions get constant answers,
 * settings are ignored, and dvfnam looks fonts up either by index or by name.
 */
#include "tests/support/drivers/testfont_driver.hpp"

#include <string>

#include "lib/woe.hpp"
#include "plot/driver.hpp"

namespace testfont {

namespace {

class Driver final : public PlotDriver {
 public:
  void dvinq(int& idev, int& luntop, float& xmax, float& ymax) override {
    idev = 0;
    luntop = 0;
    xmax = 1.0f;
    ymax = 1.0f;
  }
  void dvsetf(std::string_view) override {}
  // The reply keeps the length it came with.
  void dvgetf(std::string& reply) override { reply.assign(reply.size(), ' '); }
  void dvopt(std::string_view, int) override {}
  void dvinit(PLTREC&, float, std::string_view, int) override { WOE(0); }
  void dvplot(float, float, int) override { WOE(0); }
  void dvsymb(PLTREC&, float, float, float, const std::int32_t*, float, int) override { WOE(0); }
  void cymbl2(PLTREC&, float, float, float, std::string_view, float, int, int, int, bool) override { WOE(0); }
  void newpen(int) override {}
  void dvfnam(int mode, bool& found, std::string& name, int& ifont) override {
    if (mode == 2) {
      found = ifont == 7;
      std::string v = found ? "TESTFONT" : "Courier";
      // Cut or padded to the caller's length: a 4-character name receives "Cour".
      v.resize(name.size(), ' ');
      name = v;
      return;
    }
    // Trailing blanks do not count, but case does; an unknown name gives index 1 with found false.
    std::string n = name;
    while (!n.empty() && n.back() == ' ') n.pop_back();
    found = n == "TESTFONT";
    ifont = found ? 7 : 1;
  }
  void dvfont(int) override {}
  void dvcsiz(float&, bool) override {}
};

}  // namespace

void install() {
  // Static, so the object still exists after install() returns.
  static Driver driver;
  install_driver(driver);
}

}  // namespace testfont

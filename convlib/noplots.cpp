// noplots, the plot driver of programs that draw nothing: it shows texts on
// the console.
#include "convlib/noplots.hpp"

#include <algorithm>
#include <string>

#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

// Answers the plot library's driver calls without a device: inquiries get fixed values, settings
// are ignored, cymbl2 turns a text into a console record, and dvinit, dvplot and dvsymb go to
// WOE(0).
void NoPlotDriver::dvinq(int& idev, int& luntop, float& xmax, float& ymax) {
  idev = 0;
  luntop = 0;
  xmax = 1.0f;
  ymax = 1.0f;
}

void NoPlotDriver::dvsetf(std::string_view) {}

// The caller's length is kept: a reply of six characters comes back as six blanks, an empty one
// stays empty.
void NoPlotDriver::dvgetf(std::string& reply) { reply.assign(reply.size(), ' '); }

void NoPlotDriver::dvopt(std::string_view, int) {}

void NoPlotDriver::dvinit(PLTREC&, float, std::string_view, int) { WOE(0); }

void NoPlotDriver::dvplot(float, float, int) { WOE(0); }

void NoPlotDriver::dvsymb(PLTREC&, float, float, float, const std::int32_t*, float, int) { WOE(0); }

void NoPlotDriver::cymbl2(PLTREC&, float, float, float, std::string_view text, float, int nchar, int, int, bool) {
  // nchar is printed but does not cut the text, whose end NBLAST finds: "whole text  " with nchar
  // 2 gives "  2:whole text".
  plat::write_record(plat::kConsoleUnit, " from noplots/CYMBL2:" + plat::fmt_i(nchar, 3) + ":" +
                                             std::string(text.substr(0, static_cast<std::size_t>(NBLAST(text)))));
}

void NoPlotDriver::newpen(int) {}

void NoPlotDriver::dvfnam(int mode, bool& found, std::string& name, int& ifont) {
  found = false;
  if (mode == 2) {
    // The size on entry is the field width, taken before assign changes it: 10 gives "Courier" and
    // three blanks, 3 gives "Cou".
    const std::size_t n = name.size();
    name.assign(std::string_view("Courier").substr(0, std::min<std::size_t>(n, 7)));
    name.resize(n, ' ');
  } else {
    ifont = 1;
  }
}

void NoPlotDriver::dvfont(int) {}

void NoPlotDriver::dvcsiz(float&, bool) {}

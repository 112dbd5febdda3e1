// noplots, the plot driver of programs that draw nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plot/driver.hpp"

// Answers "no device" (IDEV 0, LUNTOP 0) for the unit pool and shows texts
// on the console; it knows no font.  It has no device: starting it,
// drawing or the packed-text symbol call end the run through WOE(0).
class NoPlotDriver final : public PlotDriver {
 public:
  void dvinq(int& idev, int& luntop, float& xmax, float& ymax) override;
  void dvsetf(std::string_view name) override;
  void dvgetf(std::string& reply) override;
  void dvopt(std::string_view text, int n) override;
  void dvinit(PLTREC& plot, float a, std::string_view b, int mode) override;
  void dvplot(float x, float y, int ipen) override;
  void dvsymb(PLTREC& plot, float x, float y, float height, const std::int32_t* itext, float angle, int nchar) override;
  void cymbl2(PLTREC& plot, float xx, float yy, float height, std::string_view text, float angle, int nchar, int isymbl,
              int nfill, bool center) override;
  void newpen(int n) override;
  void dvfnam(int mode, bool& found, std::string& name, int& ifont) override;
  void dvfont(int ifont) override;
  void dvcsiz(float& height, bool flag) override;
};

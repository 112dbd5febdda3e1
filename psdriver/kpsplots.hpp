// The KPS driver, KPSPLOTS: the plot driver that writes KPS files, and its
// own operations beside the plot-driver interface: the line manager, path
// commands, text commands and the path state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plot/driver.hpp"

// Writes the plot into a KPS file: header and prolog at the start, path and
// text commands on pages, the trailer at the end.  Its state is the
// module's, for the whole run.
class KpsDriver final : public PlotDriver {
 public:
  void dvinq(int& idev, int& luntop, float& xmax, float& ymax) override;
  void dvsetf(std::string_view name) override;
  void dvgetf(std::string& reply) override;
  void dvopt(std::string_view text, int n) override;
  void dvinit(PLTREC& plot, float a, std::string_view b, int mode) override;
  void dvplot(float x, float y, int ipen) override;
  void dvsymb(PLTREC& plot, float x, float y, float height, const std::int32_t* itext, float angle,
              int nchar) override;
  void cymbl2(PLTREC& plot, float xx, float yy, float height, std::string_view text, float angle, int nchar,
              int isymbl, int nfill, bool center) override;
  void newpen(int n) override;
  void dvfnam(int mode, bool& found, std::string& name, int& ifont) override;
  void dvfont(int ifont) override;
  void dvcsiz(float& height, bool flag) override;
};

// The line manager: NEED the columns the caller is about to append
// (negative: force the pending line out); POS the column to append at.
void KPSOUT(int need, int& pos);
// Appends one path command at (IX, IY): LETTER "M", "L" or "S".
void KPSCMD(int ix, int iy, char letter);
// Writes one text command at (X, Y) dots with angle ANG.
void KPSTXT(float ang, bool center, std::string_view text, float x, float y);
// Resets the path state.
void KPSPRS();
// Start a path at (X, Y), extend it to (X, Y), flush its pending end point.
void KPSMOV(float x, float y);
void KPSDRW(float x, float y);
void KPSFLS();

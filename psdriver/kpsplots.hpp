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
  void dvsymb(PLTREC& plot, float x, float y, float height, const std::int32_t* itext, float angle, int nchar) override;
  void cymbl2(PLTREC& plot, float xx, float yy, float height, std::string_view text, float angle, int nchar, int isymbl,
              int nfill, bool center) override;
  void newpen(int n) override;
  void dvfnam(int mode, bool& found, std::string& name, int& ifont) override;
  void dvfont(int ifont) override;
  void dvcsiz(float& height, bool flag) override;
};

// The line manager, called before anything goes into the file: begins the
// page block of a page that is due.  NEED: the columns the caller is about
// to append to the pending line; negative forces the open path (KPSFLS) and
// the pending line out.  POS := the column to append at.  A line that would
// pass column 80 is written first, its blanks squeezed.
void KPSOUT(int need, int& pos);
// Appends one path command at (IX, IY): LETTER "M" a move (the pending line
// forced out first), "L" a line, "S" the end of the path (written "Q"); a
// path's 1000th segment is written as its end.  Any other letter ends the
// run through WOE(0).
void KPSCMD(int ix, int iy, char letter);
// Writes one text command for TEXT at (X, Y) dots, centred when CENTER, its
// "(", ")" and "" escaped and the text cut to fit the line; an angle line
// first when ANG differs from the angle in effect.  A blank TEXT writes
// only that angle line.
void KPSTXT(float ang, bool center, std::string_view text, float x, float y);
// Resets the path state: no path open.
void KPSPRS();
// Starts a path at (X, Y) dots: the open one flushed, then an "M" command.
void KPSMOV(float x, float y);
// Extends the path to (X, Y) dots.  A point that carries on a straight run
// replaces the pending end point; any other writes the pending one ("L").
// Without an open path it first starts one at the last point written.
void KPSDRW(float x, float y);
// Writes the open path's pending end point ("Q") and closes the path; a
// path that holds only its start point writes nothing.
void KPSFLS();

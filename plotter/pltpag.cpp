// The page frame and annotation of one time page.  While it draws frames,
// axes and marks the y window is the plot area itself, so that a y value in
// data units is a page proportion; only the peak mark uses a trace's box
// window.
#include "plotter/pltpag.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "lib/sssubs.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltlin.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plot/plttxt.hpp"
#include "plotter/axdraw.hpp"
#include "plotter/pltall.hpp"
#include "plotter/trcbuf.hpp"

namespace {

// Boxes drawn on the current sheet; 1000 on a group's first page asks for a
// fresh sheet.
struct FrameState {
  int used = 0;
};
FrameState& frame() { return plat::module_record<FrameState>(); }

constexpr int kTitleHandles = 100;  // the store's handle range
constexpr int kWholeStore = 5120;

// A two-point line in data units.
void line(float x1, float y1, float x2, float y2) {
  const float xs[2] = {x1, x2};
  const float ys[2] = {y1, y2};
  PLTLIN(xs, 1, ys, 1, 2, -1);
}

// Draws the chain of title-string slots from SLOT on, COUNT lines at most,
// each centred at X; Y steps by DY before each line and is kept at or above
// FLOOR.
void chain(const TtlCom& tc, int slot, int count, float x, float y, float dy, float floor) {
  for (int i = 0; i < count; ++i) {
    y = std::max(y - dy, floor);
    if (slot <= 0 || slot > kTitleSlots) return;
    const int h = tc.TTLHDL[plat::at1(slot)];
    slot = tc.TTLLNK[plat::at1(slot)];
    if (h >= 1 && h <= kTitleHandles) PLTTXC(x, y, SSGETF(h, kWholeStore));
  }
}

bool blank(const std::string& s) { return NBLAST(s) == 0; }

// One time page of a page group being framed: the records it reads, the
// measures at the annotation size, and the box being drawn (from DTOP, its
// bottom, to BOXTOP).
class Frame {
 public:
  Frame(PlotContext& ctx, int ipg, int f, int l);
  void draw();

 private:
  void fresh_sheet();
  void measure();
  void find_starts();
  void draw_box(int j);
  void continued(bool first);
  void box_edges(float lo, float hi);
  void unit_label(std::size_t jj);
  void time_axes(bool first, bool last);
  void time_axis(int k);
  void peak_mark(std::size_t jj, float lo, float hi);
  void start_mark(int j, bool last);

  const PltCom& pc_;
  const TtlCom& tc_;
  const FilCom& fc_;
  const TrcCom& trc_;
  PltAllState& st_;
  const EngineArrays& e_;
  const WINREC& w_;
  const int ipg_, f_, l_;
  int& used_;
  float ls_ = 0.0f, cx_ = 0.0f, sx_ = 0.0f, tk_ = 0.0f, nd_ = 0.0f;
  bool differ_ = false, onpage_ = false;
  float dtop_ = 0.0f, boxtop_ = 0.0f;
  std::string text_ = std::string(20, ' ');
  int status_ = 0;
  float xs_[2] = {}, ys_[2] = {};
};

Frame::Frame(PlotContext& ctx, int ipg, int f, int l)
    : pc_(ctx.pltcom),
      tc_(ctx.ttlcom),
      fc_(ctx.filcom),
      trc_(ctx.trccom),
      st_(ctx.pltall),
      e_(ctx.engine),
      w_(plot_window()),
      ipg_(ipg),
      f_(f),
      l_(l),
      used_(frame().used) {
  const int n = trc_.NTRC;
  if (f < 1 || l > n || n > kMaxTraces || static_cast<std::size_t>(n) > std::min(e_.ylow.size(), e_.yhigh.size()))
    WOE(0);
}

void Frame::draw() {
  set_data_y(w_.P0Y, w_.P1Y);
  int ifont = tc_.IFONT;
  DVFONT(ifont);
  dtop_ = st_.BOXBOT;
  if (ipg_ != 0) used_ = 1000;
  const int ng = l_ - f_ + 1;
  if (static_cast<long long>(used_) + ng > st_.NBOXPG) fresh_sheet();
  measure();
  find_starts();
  for (int j = f_; j <= l_; ++j) draw_box(j);
  NEWPEN(1);
}

// A fresh sheet with the title lines and the time-axis label.
void Frame::fresh_sheet() {
  float linspy, chrszx, chrspx, chrszy;
  used_ = 0;
  st_.BOXBOT = st_.BOXY0;
  dtop_ = st_.BOXY0;
  PLTNEW();
  NEWPEN(2);
  PLTCSZ(pc_.CHRSML, linspy, chrszx, chrspx, chrszy);
  const float xc = ((w_.P0X - 5.0f * chrspx) + w_.P1X) / 2.0f;
  PLTCSZ(pc_.CHRBIG, linspy, chrszx, chrspx, chrszy);
  const float lb = linspy;
  if (tc_.NTOPLN > 0 && tc_.LBLMOD >= 0) {
    const float nt = static_cast<float>(tc_.NTOPLN);
    float y;
    if (pc_.XAXMOD == -1)
      y = w_.P1Y + lb * (nt + 1.0f);
    else if (pc_.XAXMOD == 2 && st_.NBOXPG <= 5)
      y = w_.P1Y + lb * (nt + 4.5f);
    else
      y = w_.P1Y + lb * (nt + 3.5f);
    chain(tc_, tc_.TOPSLT, tc_.NTOPLN, xc, std::min(y, 1.0f), lb, -HUGE_VALF);
  }
  if (tc_.NBOTLN > 0 && tc_.LBLMOD >= 0) {
    const float y = pc_.XAXMOD == -1 ? w_.P0Y - lb : w_.P0Y - 3.5f * lb;
    chain(tc_, tc_.BOTSLT, tc_.NBOTLN, xc, y, lb, 0.0f);
  }
}

// The measures of the rest of the page, at the smaller size.
void Frame::measure() {
  float linspy, chrszx, chrspx, chrszy;
  PLTCSZ(pc_.CHRSML, linspy, chrszx, chrspx, chrszy);
  ls_ = linspy;
  cx_ = chrszx;
  sx_ = chrspx;
  tk_ = (w_.P1Y - w_.P0Y) * 0.13f / 8.0f;
  if (pc_.XAXMOD != -1) tk_ = tk_ * 0.7f;
  if (pc_.XAXMOD == -2) tk_ = tk_ * 0.5f;
  nd_ = ls_ * 0.3846154f;
}

// Whether the group's traces start apart, and whether a labelled start
// lies on this page.
void Frame::find_starts() {
  float tof = 0.0f;
  TRCVAL(trc_, f_, tof);
  const float tof_f = tof;
  for (int j = f_; j <= l_; ++j) {
    TRCVAL(trc_, j, tof);
    const std::string& lbl = fc_.TSLBL[plat::at1(j)];
    if (tof != tof_f || lbl != fc_.TSLBL[plat::at1(f_)]) differ_ = true;
    if (!blank(lbl) && w_.U0X - 1.0E-5f < tof && tof < w_.U1X + 1.0E-5f) onpage_ = true;
  }
}

// The box of trace J, unless the trace is not plotted, with its frame,
// labels and axes, its peak mark and its start-time mark.
void Frame::draw_box(int j) {
  const std::size_t jj = plat::at1(j);
  const float lo = e_.ylow[jj], hi = e_.yhigh[jj];
  if (lo == hi) return;
  const bool first = j == f_, last = j == l_;
  used_ += 1;
  boxtop_ = dtop_ - st_.BOXGAP;
  dtop_ = boxtop_ - st_.BOXH;

  if (tc_.LBLMOD != -1) {
    if (tc_.LBLMOD != -2) continued(first);
    if (pc_.YAXMOD != 0) box_edges(lo, hi);
    if (!tc_.LNOYLB && tc_.LBLMOD != -2) unit_label(jj);
    time_axes(first, last);
  }
  // The trace's own window for its peak mark.
  float u0y = w_.U0Y, u1y = w_.U1Y;
  box_window(lo, hi, dtop_, boxtop_, u0y, u1y);
  set_data_y(u0y, u1y);
  if (tc_.PKMODE != -1) peak_mark(jj, lo, hi);
  start_mark(j, last);
  set_data_y(w_.P0Y, w_.P1Y);
}

// "(continued)" over the box on a group's later page.
void Frame::continued(bool first) {
  float yt = boxtop_;
  if (first) {
    if (pc_.XAXMOD == 2)
      yt = boxtop_ + 1.5f * ls_;
    else if (st_.NBOXPG > 3)
      yt = boxtop_ + 0.5f * ls_;
  }
  if (ipg_ == 0 && (first || (pc_.XAXMOD != 2 && st_.NBOXPG <= 3))) PLTTXT(w_.P0X + cx_, yt, "(continued)");
}

// Box edges with their ticks, and the limit numbers LO and HI.
void Frame::box_edges(float lo, float hi) {
  NEWPEN(1);
  const float wt = (w_.U1X - w_.U0X) * cx_ / (w_.P1X - w_.P0X);
  for (int k = 1; k <= pc_.YAXMOD; ++k) {
    const float e = k == 1 ? w_.U0X : w_.U1X;
    const float eo = k == 1 ? e - wt : e + wt;
    line(e, dtop_, e, boxtop_);
    line(e, boxtop_, eo, boxtop_);
    line(e, dtop_, eo, dtop_);
    if (lo < 0.0f && hi > 0.0f) {
      const float z = dtop_ + (boxtop_ - dtop_) * (-lo) / (hi - lo);
      line(e, z, eo, z);
    }
  }
  NEWPEN(2);
  const float vals[2] = {hi, lo};
  const float at[2] = {boxtop_ - nd_, dtop_ - nd_};
  for (int v = 0; v < 2; ++v) {
    const int len = RTOTXT(vals[v], 3, 20);
    const float x = std::max(w_.P0X - static_cast<float>(len + 1) * cx_, 0.5f * cx_);
    PLTNUM(x, at[v], 0, 2, 0, vals[v], 3, text_, status_);
  }
}

// The unit label of the data kind of trace JJ (from 0), upright, centred on
// the box.
void Frame::unit_label(std::size_t jj) {
  const int k = pc_.KIND[jj];
  if (k >= 1 && k <= kDataKinds && tc_.NUNTLN[plat::at1(k)] > 0) {
    const int nl = tc_.NUNTLN[plat::at1(k)];
    NEWPEN(2);
    PLTANG(90.0f);
    float xl = w_.P0X - static_cast<float>(nl + 4) * sx_;
    if (xl < 0.5f * sx_) xl = sx_;
    int s = tc_.UNTSLT[plat::at1(k)];
    for (int i = 0; i < nl; ++i) {
      if (s <= 0 || s > kTitleSlots) break;
      const int h = tc_.TTLHDL[plat::at1(s)];
      s = tc_.TTLLNK[plat::at1(s)];
      xl = xl + sx_;
      if (h >= 1 && h <= kTitleHandles) PLTTXC(xl, dtop_ + st_.BOXH / 2.0f, SSGETF(h, kWholeStore));
    }
  }
  PLTANG(0.0f);
}

// Time axes: under the box (K 1) and over it (K 2), as the axis mode asks.
void Frame::time_axes(bool first, bool last) {
  for (int k = 1; k <= 2; ++k) {
    bool want = false;
    if (pc_.XAXMOD == -1 || pc_.XAXMOD == -2) want = k == 1;
    if (pc_.XAXMOD == 1) want = k == 1 && last;
    if (pc_.XAXMOD == 2) want = k == 1 ? last : first;
    if (want) time_axis(k);
  }
}

// The time axis under the box (K 1) or over it (K 2), moved off the edge of
// the plot area; short pages have the axis routine's axis, the others the
// tick row.
void Frame::time_axis(int k) {
  float ya;
  if (k == 1) {
    ya = dtop_;
    if (pc_.XAXMOD > 0 && std::fabs(dtop_ - w_.P0Y) < 0.001f) ya = dtop_ - 0.5f * ls_;
  } else {
    ya = boxtop_;
    if (pc_.XAXMOD > 0 && std::fabs(boxtop_ - w_.P1Y) < 1.0E-5f) ya = boxtop_ + 0.5f * ls_;
  }
  if (short_pages(pc_)) {
    float v0 = w_.U0X, v1 = w_.U1X;
    const float tol = 1.0E-5f * std::max(std::fabs(w_.U0X), std::fabs(w_.U1X));
    AXDRAW(false, false, k == 2, false, k == 1 ? 1 : 0, v0, v1, w_.P0X, w_.P1X, ya, 0.0f);
    if (std::fabs(v0 - w_.U0X) > tol || std::fabs(v1 - w_.U1X) > tol) WOE(0);
  } else {
    PAGMRK(k, ya, tk_, ls_, cx_, pc_.XAXMOD, pc_.TICKDT, st_.LBLDT, xs_, ys_, text_);
  }
}

// The peak mark of trace JJ (from 0) in its box window of range LO..HI:
// a circle, an arrow or the peak value, when the peak is known and lies on
// the page away from its edges.
void Frame::peak_mark(std::size_t jj, float lo, float hi) {
  const float tp = pc_.PKTIME[jj], pv = pc_.PKVAL[jj];
  const bool known = !(pv == tp && tp <= 0.0f);
  if (!(tp >= w_.U0X && tp <= w_.U1X && known)) return;
  const float xp = PLTCNV(tp, "x", "du", "pp");
  const float yp = PLTCNV(pv, "y", "du", "pp");
  if (!(cx_ <= xp && xp <= 1.0f - cx_ && ls_ <= yp && yp <= 1.0f - ls_)) return;
  NEWPEN(2);
  if (tc_.PKMODE == 1) {
    PLTSYM(PLTCNV(tp, "x", "du", "pu"), PLTCNV(pv, "y", "du", "pu"), PLTCNV(ls_, "y", "pp", "pu"), 1);
  } else if (tc_.PKMODE == 2) {
    float s = 0.7f * ls_;
    if (pv < 0.0f) s = -s;
    ARROWV(PLTCNV(tp, "x", "du", "pu"), PLTCNV(yp + s / 2.0f, "y", "pp", "pu"), PLTCNV(s, "y", "pp", "pu"));
  } else if (tc_.PKMODE == 0) {
    float dy = tk_;
    if (st_.NBOXPG > 1) {
      if (st_.BOXGAP <= 2.0f * ls_) dy = std::min(dy, 0.5f * ls_);
      if (st_.BOXGAP <= ls_) dy = std::min(dy, 0.25f * ls_);
    }
    if (std::fabs(pv - lo) < std::fabs(pv - hi)) dy = -dy - 0.6f * ls_;
    PLTNUM(xp, yp + dy, 3, 2, 0, pv, 4, text_, status_);
  }
}

// The start-time mark of trace J: an arrow at the trace's first sample with
// its label under it, when that time lies on the page (an arrow at a time
// off the page would only be clamped to the page's edge).
void Frame::start_mark(int j, bool last) {
  const std::string& lbl = fc_.TSLBL[plat::at1(j)];
  float tj = 0.0f;
  TRCVAL(trc_, j, tj);
  const bool own = w_.U0X - 1.0E-5f < tj && tj < w_.U1X + 1.0E-5f;
  if (!(onpage_ && own && !blank(lbl) && (differ_ || last))) return;
  NEWPEN(1);
  const float xsm = PLTCNV(tj, "x", "du", "pp");
  float ysm;
  if (pc_.XAXMOD == -1)
    ysm = dtop_ - 1.5f * ls_ - tk_;
  else
    ysm = last ? dtop_ - 2.5f * ls_ - tk_ : dtop_ - ls_;
  ARROWV(PLTCNV(tj, "x", "du", "pu"), PLTCNV(ysm + 0.7f * ls_, "y", "pp", "pu"), PLTCNV(-0.7f * ls_, "y", "pp", "pu"));
  PLTTXT(xsm - 3.0f * cx_, ysm - ls_, lbl);
}

}  // namespace

void PLTPAG(PlotContext& ctx, int& ipg, int f, int l) {
  Frame(ctx, ipg, f, l).draw();
  ipg = 0;
}

void PAGMRK(int k, float ya, float tk, float ls, float cx, int xaxmod, float tickdt, float lbldt, float* xs, float* ys,
            std::string& text) {
  const WINREC& w = plot_window();
  const float yfull = k == 1 ? ya - tk : ya + tk;
  const float yhalf = k == 1 ? ya - 0.5f * tk : ya + 0.5f * tk;
  const float yn = ya - tk - ls;
  // Ticks at whole multiples of the step from the one nearest the page
  // start; each time is computed afresh, so that the row does not drift.
  const double t0 = static_cast<double>(static_cast<float>(plat::nint(w.U0X / tickdt)) * tickdt);
  int status = 0;
  for (int i = 0; i < 10000; ++i) {
    const float t = static_cast<float>(t0 + static_cast<double>(i) * static_cast<double>(tickdt));
    if (!(t <= w.U1X)) break;
    xs[0] = xs[1] = t;
    const bool numbered = std::fabs(std::fmod(t, lbldt)) < 1.0E-6f;
    ys[0] = xaxmod > 0 && !numbered ? yhalf : yfull;
    ys[1] = ya;
    NEWPEN(1);
    PLTLIN(xs, 1, ys, 1, 2, -1);
    if (k == 1 && numbered) {
      const int sec = plat::itrunc(t);
      const int wd = ITOTXT(sec);
      NEWPEN(2);
      PLTNUM(PLTCNV(t, "x", "du", "pp") - cx * static_cast<float>(wd) / 2.0f, yn, 0, 1, sec, 0.0f, 0, text, status);
    }
  }
}

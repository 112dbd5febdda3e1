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
void chain(int slot, int count, float x, float y, float dy, float floor) {
  const TtlCom& tc = ttlcom();
  for (int i = 0; i < count; ++i) {
    y = std::max(y - dy, floor);
    if (slot <= 0 || slot > kTitleSlots) return;
    const int h = tc.TTLHDL[static_cast<std::size_t>(slot - 1)];
    slot = tc.TTLLNK[static_cast<std::size_t>(slot - 1)];
    if (h >= 1 && h <= kTitleHandles) PLTTXC(x, y, SSGETF(h, kWholeStore));
  }
}

bool blank(const std::string& s) { return NBLAST(s) == 0; }

}  // namespace

void PLTPAG(RunOptions&, int& ipg, float boxy0, float& boxbot, std::span<const float> ylow,
            std::span<const float> yhigh, float lbldt, int f, int l, int n, int nboxpg, float boxh, float boxgap) {
  const PltCom& pc = pltcom();
  const TtlCom& tc = ttlcom();
  const FilCom& fc = filcom();
  const WINREC& w = plot_window();
  if (f < 1 || l > n || n > kMaxTraces || static_cast<std::size_t>(n) > std::min(ylow.size(), yhigh.size()))
    WOE(0);
  int& used = frame().used;
  float linspy, chrszx, chrspx, chrszy;

  set_data_y(w.P0Y, w.P1Y);
  int ifont = tc.IFONT;
  DVFONT(ifont);
  float dtop = boxbot;
  if (ipg != 0) used = 1000;

  // A fresh sheet with the title lines and the time-axis label.
  const int ng = l - f + 1;
  if (static_cast<long long>(used) + ng > nboxpg) {
    used = 0;
    boxbot = boxy0;
    dtop = boxy0;
    PLTNEW();
    NEWPEN(2);
    PLTCSZ(pc.CHRSML, linspy, chrszx, chrspx, chrszy);
    const float xc = ((w.P0X - 5.0f * chrspx) + w.P1X) / 2.0f;
    PLTCSZ(pc.CHRBIG, linspy, chrszx, chrspx, chrszy);
    const float lb = linspy;
    if (tc.NTOPLN > 0 && tc.LBLMOD >= 0) {
      const float nt = static_cast<float>(tc.NTOPLN);
      float y;
      if (pc.XAXMOD == -1)
        y = w.P1Y + lb * (nt + 1.0f);
      else if (pc.XAXMOD == 2 && nboxpg <= 5)
        y = w.P1Y + lb * (nt + 4.5f);
      else
        y = w.P1Y + lb * (nt + 3.5f);
      chain(tc.TOPSLT, tc.NTOPLN, xc, std::min(y, 1.0f), lb, -HUGE_VALF);
    }
    if (tc.NBOTLN > 0 && tc.LBLMOD >= 0) {
      const float y = pc.XAXMOD == -1 ? w.P0Y - lb : w.P0Y - 3.5f * lb;
      chain(tc.BOTSLT, tc.NBOTLN, xc, y, lb, 0.0f);
    }
  }

  // The measures of the rest of the page, at the smaller size.
  PLTCSZ(pc.CHRSML, linspy, chrszx, chrspx, chrszy);
  const float ls = linspy, cx = chrszx, sx = chrspx;
  float tk = (w.P1Y - w.P0Y) * 0.13f / 8.0f;
  if (pc.XAXMOD != -1) tk = tk * 0.7f;
  if (pc.XAXMOD == -2) tk = tk * 0.5f;
  const float nd = ls * 0.3846154f;

  // Whether the group's traces start apart, and whether a labelled start
  // lies on this page.
  float tof = 0.0f;
  TRCVAL(f, tof);
  const float tof_f = tof;
  bool differ = false, onpage = false;
  for (int j = f; j <= l; ++j) {
    TRCVAL(j, tof);
    const std::string& lbl = fc.TSLBL[static_cast<std::size_t>(j - 1)];
    if (tof != tof_f || lbl != fc.TSLBL[static_cast<std::size_t>(f - 1)]) differ = true;
    if (!blank(lbl) && w.U0X - 1.0E-5f < tof && tof < w.U1X + 1.0E-5f) onpage = true;
  }

  std::string text(20, ' ');
  int status = 0;
  float xs[2], ys[2];
  for (int j = f; j <= l; ++j) {
    const std::size_t jj = static_cast<std::size_t>(j - 1);
    const float lo = ylow[jj], hi = yhigh[jj];
    if (lo == hi) continue;
    const bool first = j == f, last = j == l;
    used += 1;
    const float boxtop = dtop - boxgap;
    dtop = boxtop - boxh;

    if (tc.LBLMOD != -1) {
      if (tc.LBLMOD != -2) {
        float yt = boxtop;
        if (first) {
          if (pc.XAXMOD == 2)
            yt = boxtop + 1.5f * ls;
          else if (nboxpg > 3)
            yt = boxtop + 0.5f * ls;
        }
        if (ipg == 0 && (first || (pc.XAXMOD != 2 && nboxpg <= 3))) PLTTXT(w.P0X + cx, yt, "(continued)");
      }

      // Box edges with their ticks, and the limit numbers.
      if (pc.YAXMOD != 0) {
        NEWPEN(1);
        const float wt = (w.U1X - w.U0X) * cx / (w.P1X - w.P0X);
        for (int k = 1; k <= pc.YAXMOD; ++k) {
          const float e = k == 1 ? w.U0X : w.U1X;
          const float eo = k == 1 ? e - wt : e + wt;
          line(e, dtop, e, boxtop);
          line(e, boxtop, eo, boxtop);
          line(e, dtop, eo, dtop);
          if (lo < 0.0f && hi > 0.0f) {
            const float z = dtop + (boxtop - dtop) * (-lo) / (hi - lo);
            line(e, z, eo, z);
          }
        }
        NEWPEN(2);
        const float vals[2] = {hi, lo};
        const float at[2] = {boxtop - nd, dtop - nd};
        for (int v = 0; v < 2; ++v) {
          const int len = RTOTXT(vals[v], 3, 20);
          const float x = std::max(w.P0X - static_cast<float>(len + 1) * cx, 0.5f * cx);
          PLTNUM(x, at[v], 0, 2, 0, vals[v], 3, text, status);
        }
      }

      // The unit label, upright, centred on the box.
      if (!tc.LNOYLB && tc.LBLMOD != -2) {
        const int k = pc.KIND[jj];
        if (k >= 1 && k <= kDataKinds && tc.NUNTLN[static_cast<std::size_t>(k - 1)] > 0) {
          const int nl = tc.NUNTLN[static_cast<std::size_t>(k - 1)];
          NEWPEN(2);
          PLTANG(90.0f);
          float xl = w.P0X - static_cast<float>(nl + 4) * sx;
          if (xl < 0.5f * sx) xl = sx;
          int s = tc.UNTSLT[static_cast<std::size_t>(k - 1)];
          for (int i = 0; i < nl; ++i) {
            if (s <= 0 || s > kTitleSlots) break;
            const int h = tc.TTLHDL[static_cast<std::size_t>(s - 1)];
            s = tc.TTLLNK[static_cast<std::size_t>(s - 1)];
            xl = xl + sx;
            if (h >= 1 && h <= kTitleHandles) PLTTXC(xl, dtop + boxh / 2.0f, SSGETF(h, kWholeStore));
          }
        }
        PLTANG(0.0f);
      }

      // Time axes: under the box (K 1) and over it (K 2).
      for (int k = 1; k <= 2; ++k) {
        bool want = false;
        if (pc.XAXMOD == -1 || pc.XAXMOD == -2) want = k == 1;
        if (pc.XAXMOD == 1) want = k == 1 && last;
        if (pc.XAXMOD == 2) want = k == 1 ? last : first;
        if (!want) continue;
        float ya;
        if (k == 1) {
          ya = dtop;
          if (pc.XAXMOD > 0 && std::fabs(dtop - w.P0Y) < 0.001f) ya = dtop - 0.5f * ls;
        } else {
          ya = boxtop;
          if (pc.XAXMOD > 0 && std::fabs(boxtop - w.P1Y) < 1.0E-5f) ya = boxtop + 0.5f * ls;
        }
        if (short_pages()) {
          float v0 = w.U0X, v1 = w.U1X;
          const float tol = 1.0E-5f * std::max(std::fabs(w.U0X), std::fabs(w.U1X));
          AXDRAW(false, false, k == 2, false, k == 1 ? 1 : 0, v0, v1, w.P0X, w.P1X, ya, 0.0f);
          if (std::fabs(v0 - w.U0X) > tol || std::fabs(v1 - w.U1X) > tol) WOE(0);
        } else {
          PAGMRK(k, ya, tk, ls, cx, pc.XAXMOD, pc.TICKDT, lbldt, xs, ys, text);
        }
      }
    }

    // The trace's own window for its peak mark.
    float u0y = 0.0f, u1y = 0.0f;
    box_window(lo, hi, dtop, boxtop, u0y, u1y);
    set_data_y(u0y, u1y);
    if (tc.PKMODE != -1) {
      const float tp = pc.PKTIME[jj], pv = pc.PKVAL[jj];
      const bool known = !(pv == tp && tp <= 0.0f);
      if (tp >= w.U0X && tp <= w.U1X && known) {
        const float xp = PLTCNV(tp, "x", "du", "pp");
        const float yp = PLTCNV(pv, "y", "du", "pp");
        if (cx <= xp && xp <= 1.0f - cx && ls <= yp && yp <= 1.0f - ls) {
          NEWPEN(2);
          if (tc.PKMODE == 1) {
            PLTSYM(PLTCNV(tp, "x", "du", "pu"), PLTCNV(pv, "y", "du", "pu"), PLTCNV(ls, "y", "pp", "pu"), 1);
          } else if (tc.PKMODE == 2) {
            float s = 0.7f * ls;
            if (pv < 0.0f) s = -s;
            ARROWV(PLTCNV(tp, "x", "du", "pu"), PLTCNV(yp + s / 2.0f, "y", "pp", "pu"), PLTCNV(s, "y", "pp", "pu"));
          } else if (tc.PKMODE == 0) {
            float dy = tk;
            if (nboxpg > 1) {
              if (boxgap <= 2.0f * ls) dy = std::min(dy, 0.5f * ls);
              if (boxgap <= ls) dy = std::min(dy, 0.25f * ls);
            }
            if (std::fabs(pv - lo) < std::fabs(pv - hi)) dy = -dy - 0.6f * ls;
            PLTNUM(xp, yp + dy, 3, 2, 0, pv, 4, text, status);
          }
        }
      }
    }

    // The start-time mark: an arrow at the trace's first sample with its
    // label under it, when that time lies on the page (an arrow at a time
    // off the page would only be clamped to the page's edge).
    const std::string& lbl = fc.TSLBL[jj];
    float tj = 0.0f;
    TRCVAL(j, tj);
    const bool own = w.U0X - 1.0E-5f < tj && tj < w.U1X + 1.0E-5f;
    if (onpage && own && !blank(lbl) && (differ || last)) {
      NEWPEN(1);
      const float xsm = PLTCNV(tj, "x", "du", "pp");
      float ysm;
      if (pc.XAXMOD == -1)
        ysm = dtop - 1.5f * ls - tk;
      else
        ysm = last ? dtop - 2.5f * ls - tk : dtop - ls;
      ARROWV(PLTCNV(tj, "x", "du", "pu"), PLTCNV(ysm + 0.7f * ls, "y", "pp", "pu"),
             PLTCNV(-0.7f * ls, "y", "pp", "pu"));
      PLTTXT(xsm - 3.0f * cx, ysm - ls, lbl);
    }
    set_data_y(w.P0Y, w.P1Y);
  }
  ipg = 0;
  NEWPEN(1);
}

void PAGMRK(int k, float ya, float tk, float ls, float cx, int xaxmod, float tickdt, float lbldt, float* xs,
            float* ys, std::string& text) {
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
      PLTNUM(PLTCNV(t, "x", "du", "pp") - cx * static_cast<float>(wd) / 2.0f, yn, 0, 1, sec, 0.0f, 0, text,
             status);
    }
  }
}

// Page layout, fixed once per run before the first page.
#include "plotter/paglay.hpp"

#include <algorithm>
#include <cmath>

#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plot/plttxt.hpp"
#include "plotter/peaks.hpp"
#include "plotter/pltrec.hpp"

namespace {

// A margin difference that leaves room and fits on the page.
bool fits(float d) { return d > 0.0f && d <= 1.0f; }

}  // namespace

void PAGLAY(int n, std::span<float> ylow, std::span<float> yhigh, int& nboxpg, float& boxh, float& boxgap,
            float& boxy0) {
  const PltCom& pc = pltcom();
  const TtlCom& tc = ttlcom();
  WINREC& w = winrec();
  if (n > kMaxTraces || static_cast<std::size_t>(std::max(n, 0)) > std::min(ylow.size(), yhigh.size())) WOE(0);

  if (!fits(std::fabs(pc.YMARGT) - std::fabs(pc.YMARGB)) || !fits(std::fabs(pc.XMARGR) - std::fabs(pc.XMARGL)) ||
      pc.YSIZE > pc.YPGLEN)
    WOE(0);

  const auto skipped = [&](int j) { return pc.AMPLO[j] == -3.0f && pc.AMPHI[j] == -3.0f; };
  int plotted = 0;
  for (int j = 0; j < n; ++j)
    if (!skipped(j)) ++plotted;
  if (plotted == 0) WOE(0);

  // Width, with room for the unit labels and limit numbers on request.
  PLTANG(0.0f);
  float linspy, chrszx, chrspx, chrszy;
  PLTCSZ(pc.CHRSML, linspy, chrszx, chrspx, chrszy);
  const float cw = chrspx;
  w.P0X = std::fabs(pc.XMARGL);
  w.P1X = std::fabs(pc.XMARGR);
  if (pc.XMARGL < 0.0f) {
    int m = 0;
    for (int j = 0; j < n; ++j) {
      const int k = pc.KIND[j];
      if (k >= 1 && k <= kDataKinds) m = std::max(m, tc.NUNTLN[k - 1]);
    }
    m = std::max(6, m + 2);
    w.P0X = w.P0X + static_cast<float>(m) * cw;
  }

  // Height, with room for the title lines and the time-axis label.
  PLTCSZ(pc.CHRBIG, linspy, chrszx, chrspx, chrszy);
  const float ch = linspy;
  w.P1Y = std::fabs(pc.YMARGT);
  w.P0Y = std::fabs(pc.YMARGB);
  if (pc.YMARGT < 0.0f) {
    float lines = static_cast<float>(std::max(tc.NTOPLN, 0));
    if (lines > 0.0f) {
      if (pc.XAXMOD == -1)
        lines = lines + 1.0f;
      else if (pc.XAXMOD == 2)
        lines = lines + 4.5f;
      else
        lines = lines + 3.5f;
    }
    w.P1Y = w.P1Y - lines * ch;
  }
  if (pc.YMARGB < 0.0f) {
    float lines = static_cast<float>(std::max(tc.NBOTLN, 0));
    if (lines > 0.0f) lines = pc.XAXMOD == -1 ? lines + 1.0f : lines + 3.5f;
    w.P0Y = w.P0Y + lines * ch;
  }
  if (!(w.P0Y < w.P1Y)) WOE(0);

  // Boxes: one for each trace, plotted or not.
  const int q = n;
  const float fq = static_cast<float>(q);
  const float h = w.P1Y - w.P0Y;
  boxh = pc.YSIZE / pc.YPGLEN;
  boxgap = pc.YSPACE / pc.YPGLEN;
  if (pc.YSPACE == 0.0f) {
    if (pc.XAXMOD == -1) {
      boxgap = pc.YSIZE != 0.0f ? 2.0f * ch : 4.0f * ch;
    } else {
      boxgap = 2.0f * ch;
      if (q > 3) boxgap = 1.5f * ch;
      if (pc.XAXMOD == -2) boxgap = ch;
    }
  }
  // The gaps shared over the sheet; with no gap between boxes there is
  // nothing to share.
  const auto spread = [&](float room) {
    const int d = pc.XAXMOD == -1 ? nboxpg : nboxpg - 1;
    return d == 0 ? 0.0f : room / static_cast<float>(d);
  };
  if (pc.YSIZE == 0.0f) {
    nboxpg = q;
    boxh = pc.XAXMOD == -1 ? h / fq - boxgap : (h - boxgap * (fq - 1.0f)) / fq;
    if (boxh <= ch) {
      boxh = std::min(h / fq, ch);
      boxgap = spread(h - boxh * fq);
    }
  } else {
    float g = ch;
    if (pc.YSPACE != 0.0f || pc.XAXMOD == -1) g = boxgap;
    if (boxh + g <= 0.0f) {
      nboxpg = 1;
    } else {
      nboxpg = plat::itrunc(pc.XAXMOD == -1 ? h / (boxh + g) : (h + g) / (boxh + g));
      nboxpg = std::max(nboxpg, 1);
    }
    if (nboxpg > q) nboxpg = (nboxpg / q) * q;
    if (pc.YSPACE == 0.0f || boxgap + boxh > h) boxgap = spread(h - boxh * static_cast<float>(nboxpg));
  }
  if (!(boxh > 0.0f)) WOE(0);

  // The column of boxes, centred in the plot area.
  const float nb = static_cast<float>(nboxpg);
  float used;
  if (pc.XAXMOD == -1) {
    boxy0 = w.P1Y + boxgap / 2.0f;
    used = (boxh + boxgap) * nb;
  } else {
    boxy0 = w.P1Y + boxgap;
    used = boxgap * (nb - 1.0f) + boxh * nb;
  }
  if (h > used) boxy0 = boxy0 - (h - used) / 2.0f;

  // Amplitude ranges: equal limits (not the leave-out mark) ask for a
  // symmetric range from the peak, or from 1.0 when no peak is known.
  for (int j = 0; j < n; ++j) {
    ylow[static_cast<std::size_t>(j)] = pc.AMPLO[j];
    yhigh[static_cast<std::size_t>(j)] = pc.AMPHI[j];
    if (pc.AMPLO[j] == pc.AMPHI[j] && !skipped(j)) {
      const float v = RND2SG(pc.PKVAL[j] == 0.0f ? 1.0f : std::fabs(pc.PKVAL[j]), true);
      ylow[static_cast<std::size_t>(j)] = -v;
      yhigh[static_cast<std::size_t>(j)] = v;
    }
  }
}

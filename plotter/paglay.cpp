// Page layout, fixed once per run before the first page.
#include "plotter/paglay.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plot/plttxt.hpp"
#include "plotter/peaks.hpp"
#include "plotter/pltrec.hpp"
#include "plotter/titles.hpp"

namespace {

// A margin difference that leaves room and fits on the page.
bool fits(float d) { return d > 0.0f && d <= 1.0f; }

// "all N traces", or "the trace" for one.
std::string all_traces(int n) { return n == 1 ? "the trace" : "all " + std::to_string(n) + " traces"; }

// The plot area closed by the title lines: says on standard error how many
// traces the page holds with them and what lets more fit.  TOP(L) is the
// top of the plot area under L title lines, BOTTOM its bottom.
template <class Top>
void tell_no_room(int n, const Top& top, float bottom) {
  const TtlCom& tc = ttlcom();
  const TitleSources& src = title_sources();
  const auto room = [&](int lines) { return top(lines) > bottom; };
  if (!room(0)) {
    const bool label = pltcom().YMARGB < 0.0f && tc.NBOTLN > 0;
    plat::tell(std::string("the top and bottom margins (YMARGIN)") + (label ? " and the time-axis label" : "") +
               " leave no room for the boxes");
    return;
  }
  // The stage and peak lines stay, whatever else the title lines are.
  const int names = std::clamp(src.names, 0, tc.NTOPLN);
  const int other = std::max(tc.NTOPLN - names - src.file, 0);
  // The most lines a title file may have (25 and the too-many-lines line).
  int most = 0;
  while (most < 26 && room(other + most + 1)) ++most;
  const std::string title_file = most > 0 ? "a title file of at most " + std::to_string(most) + " lines" : "";
  if (names > 0) {
    // One name line for each trace: fewer traces, fewer lines.
    int held = 0;
    while (held + 1 < names && room(other + held + 1)) ++held;
    const std::string holds = held == 0 ? "no trace with its file name as a title line"
                                        : "at most " + std::to_string(held) + " traces with their file names as title lines";
    plat::tell("the page holds " + holds + "; NOTLBL" + (title_file.empty() ? "" : ", or " + title_file + ",") +
               " lets " + all_traces(n) + " fit");
  } else {
    plat::tell("the page holds no trace under these " + std::to_string(tc.NTOPLN) + " title lines; " +
               (title_file.empty() ? "NOTLBL" : title_file + ", or NOTLBL,") + " lets " + all_traces(n) + " fit");
  }
}

}  // namespace

void PAGLAY(int n, std::span<float> ylow, std::span<float> yhigh, int& nboxpg, float& boxh, float& boxgap,
            float& boxy0) {
  const PltCom& pc = pltcom();
  const TtlCom& tc = ttlcom();
  const WINREC& w = plot_window();
  if (n > kMaxTraces || static_cast<std::size_t>(std::max(n, 0)) > std::min(ylow.size(), yhigh.size())) WOE(0);

  if (!fits(std::fabs(pc.YMARGT) - std::fabs(pc.YMARGB)) || !fits(std::fabs(pc.XMARGR) - std::fabs(pc.XMARGL)) ||
      pc.YSIZE > pc.YPGLEN)
    WOE(0);

  const auto skipped = [&](int j) { return pc.AMPLO[j] == -3.0f && pc.AMPHI[j] == -3.0f; };
  int plotted = 0;
  for (int j = 0; j < n; ++j)
    if (!skipped(j)) ++plotted;
  if (plotted == 0) {
    plat::tell("every trace is left out by its amplitude limit -3: nothing to plot");
    WOE(0);
  }

  // Width, with room for the unit labels and limit numbers on request.
  PLTANG(0.0f);
  float linspy, chrszx, chrspx, chrszy;
  PLTCSZ(pc.CHRSML, linspy, chrszx, chrspx, chrszy);
  const float cw = chrspx;
  set_plot_x(std::fabs(pc.XMARGL), std::fabs(pc.XMARGR));
  if (pc.XMARGL < 0.0f) {
    int m = 0;
    for (int j = 0; j < n; ++j) {
      const int k = pc.KIND[j];
      if (k >= 1 && k <= kDataKinds) m = std::max(m, tc.NUNTLN[k - 1]);
    }
    m = std::max(6, m + 2);
    set_plot_x(w.P0X + static_cast<float>(m) * cw, w.P1X);
  }

  // Height, with room for the title lines and the time-axis label.
  PLTCSZ(pc.CHRBIG, linspy, chrszx, chrspx, chrszy);
  const float ch = linspy;
  // The top under NTOP title lines.
  const auto top = [&](int ntop) {
    float p1y = std::fabs(pc.YMARGT);
    if (pc.YMARGT < 0.0f) {
      float lines = static_cast<float>(std::max(ntop, 0));
      if (lines > 0.0f) {
        if (pc.XAXMOD == -1)
          lines = lines + 1.0f;
        else if (pc.XAXMOD == 2)
          lines = lines + 4.5f;
        else
          lines = lines + 3.5f;
      }
      p1y = p1y - lines * ch;
    }
    return p1y;
  };
  set_plot_y(std::fabs(pc.YMARGB), top(tc.NTOPLN));
  if (pc.YMARGB < 0.0f) {
    float lines = static_cast<float>(std::max(tc.NBOTLN, 0));
    if (lines > 0.0f) lines = pc.XAXMOD == -1 ? lines + 1.0f : lines + 3.5f;
    set_plot_y(w.P0Y + lines * ch, w.P1Y);
  }
  if (!(w.P0Y < w.P1Y)) {
    tell_no_room(n, top, w.P0Y);
    WOE(0);
  }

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

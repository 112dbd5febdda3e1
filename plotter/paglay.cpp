// Page layout, fixed once per run before the first page.
#include "plotter/paglay.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plot/plttxt.hpp"
#include "plotter/peaks.hpp"

namespace {

// A margin difference that leaves room and fits on the page.
bool fits(float d) { return d > 0.0f && d <= 1.0f; }

// "all N traces", or "the trace" for one.
std::string all_traces(int n) { return n == 1 ? "the trace" : "all " + std::to_string(n) + " traces"; }

// The plot area closed by the title lines: says on standard error how many
// traces the page holds with them and what lets more fit.  TOP(L) is the
// top of the plot area under L title lines, BOTTOM its bottom.
// The top of the plot area under NTOP title lines; CH is the line spacing
// of the title size.  A negative top margin keeps room for the lines and
// the time axes beside them.
float top_under(const PltCom& pc, int ntop, float ch) {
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
}

// The plot area closed by the title lines: says on standard error how many
// traces the page holds with them and what lets more fit.  CH is the line
// spacing of the title size, BOTTOM the bottom of the plot area.
void tell_no_room(const PlotContext& ctx, int n, float ch, float bottom) {
  const TtlCom& tc = ctx.ttlcom;
  const TitleSources& src = ctx.title_sources;
  const auto room = [&](int lines) { return top_under(ctx.pltcom, lines, ch) > bottom; };
  if (!room(0)) {
    const bool label = ctx.pltcom.YMARGB < 0.0f && tc.NBOTLN > 0;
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
    const std::string holds = held == 0
                                  ? "no trace with its file name as a title line"
                                  : "at most " + std::to_string(held) + " traces with their file names as title lines";
    plat::tell("the page holds " + holds + "; NOTLBL" + (title_file.empty() ? "" : ", or " + title_file + ",") +
               " lets " + all_traces(n) + " fit");
  } else {
    plat::tell("the page holds no trace under these " + std::to_string(tc.NTOPLN) + " title lines; " +
               (title_file.empty() ? "NOTLBL" : title_file + ", or NOTLBL,") + " lets " + all_traces(n) + " fit");
  }
}

bool left_out(const PltCom& pc, int j) { return pc.AMPLO[j] == -3.0f && pc.AMPHI[j] == -3.0f; }

// Margins that leave room and fit on the page, a box no taller than the
// page unit, and a trace to plot; anything else is a program error.
void check_layout(const PltCom& pc, int n) {
  if (!fits(std::fabs(pc.YMARGT) - std::fabs(pc.YMARGB)) || !fits(std::fabs(pc.XMARGR) - std::fabs(pc.XMARGL)) ||
      pc.YSIZE > pc.YPGLEN)
    WOE(0);
  int plotted = 0;
  for (int j = 0; j < n; ++j)
    if (!left_out(pc, j)) ++plotted;
  if (plotted == 0) {
    plat::tell("every trace is left out by its amplitude limit -3: nothing to plot");
    WOE(0);
  }
}

// Width, with room for the unit labels and limit numbers on request.
void plot_width(const PlotContext& ctx, int n, const WINREC& w) {
  const PltCom& pc = ctx.pltcom;
  float linspy, chrszx, chrspx, chrszy;
  PLTCSZ(pc.CHRSML, linspy, chrszx, chrspx, chrszy);
  const float cw = chrspx;
  set_plot_x(std::fabs(pc.XMARGL), std::fabs(pc.XMARGR));
  if (pc.XMARGL < 0.0f) {
    int m = 0;
    for (int j = 0; j < n; ++j) {
      const int k = pc.KIND[j];
      if (k >= 1 && k <= kDataKinds) m = std::max(m, ctx.ttlcom.NUNTLN[plat::at1(k)]);
    }
    m = std::max(6, m + 2);
    set_plot_x(w.P0X + static_cast<float>(m) * cw, w.P1X);
  }
}

// Height, with room for the title lines and the time-axis label; CH is the
// line spacing of the title size.  An area that the lines close ends the
// run.
void plot_height(const PlotContext& ctx, int n, float ch, const WINREC& w) {
  const PltCom& pc = ctx.pltcom;
  const TtlCom& tc = ctx.ttlcom;
  set_plot_y(std::fabs(pc.YMARGB), top_under(pc, tc.NTOPLN, ch));
  if (pc.YMARGB < 0.0f) {
    float lines = static_cast<float>(std::max(tc.NBOTLN, 0));
    if (lines > 0.0f) lines = pc.XAXMOD == -1 ? lines + 1.0f : lines + 3.5f;
    set_plot_y(w.P0Y + lines * ch, w.P1Y);
  }
  if (!(w.P0Y < w.P1Y)) {
    tell_no_room(ctx, n, ch, w.P0Y);
    WOE(0);
  }
}

// Boxes: one for each of the Q traces, plotted or not, in a plot area H
// high: the boxes of a sheet, their height and the gap above each; CH is
// the line spacing of the title size.
void box_sizes(const PltCom& pc, int q, float h, float ch, PltAllState& st) {
  const float fq = static_cast<float>(q);
  st.BOXH = pc.YSIZE / pc.YPGLEN;
  st.BOXGAP = pc.YSPACE / pc.YPGLEN;
  if (pc.YSPACE == 0.0f) {
    if (pc.XAXMOD == -1) {
      st.BOXGAP = pc.YSIZE != 0.0f ? 2.0f * ch : 4.0f * ch;
    } else {
      st.BOXGAP = 2.0f * ch;
      if (q > 3) st.BOXGAP = 1.5f * ch;
      if (pc.XAXMOD == -2) st.BOXGAP = ch;
    }
  }
  // The gaps shared over the sheet; with no gap between boxes there is
  // nothing to share.
  const auto spread = [&](float room) {
    const int d = pc.XAXMOD == -1 ? st.NBOXPG : st.NBOXPG - 1;
    return d == 0 ? 0.0f : room / static_cast<float>(d);
  };
  if (pc.YSIZE == 0.0f) {
    st.NBOXPG = q;
    st.BOXH = pc.XAXMOD == -1 ? h / fq - st.BOXGAP : (h - st.BOXGAP * (fq - 1.0f)) / fq;
    if (st.BOXH <= ch) {
      st.BOXH = std::min(h / fq, ch);
      st.BOXGAP = spread(h - st.BOXH * fq);
    }
  } else {
    float g = ch;
    if (pc.YSPACE != 0.0f || pc.XAXMOD == -1) g = st.BOXGAP;
    if (st.BOXH + g <= 0.0f) {
      st.NBOXPG = 1;
    } else {
      st.NBOXPG = plat::itrunc(pc.XAXMOD == -1 ? h / (st.BOXH + g) : (h + g) / (st.BOXH + g));
      st.NBOXPG = std::max(st.NBOXPG, 1);
    }
    if (st.NBOXPG > q) st.NBOXPG = (st.NBOXPG / q) * q;
    if (pc.YSPACE == 0.0f || st.BOXGAP + st.BOXH > h) st.BOXGAP = spread(h - st.BOXH * static_cast<float>(st.NBOXPG));
  }
  if (!(st.BOXH > 0.0f)) WOE(0);
}

// The column of boxes, centred in the plot area from P0Y to P1Y.
void box_start(const PltCom& pc, const WINREC& w, PltAllState& st) {
  const float h = w.P1Y - w.P0Y;
  const float nb = static_cast<float>(st.NBOXPG);
  float used;
  if (pc.XAXMOD == -1) {
    st.BOXY0 = w.P1Y + st.BOXGAP / 2.0f;
    used = (st.BOXH + st.BOXGAP) * nb;
  } else {
    st.BOXY0 = w.P1Y + st.BOXGAP;
    used = st.BOXGAP * (nb - 1.0f) + st.BOXH * nb;
  }
  if (h > used) st.BOXY0 = st.BOXY0 - (h - used) / 2.0f;
}

// Amplitude ranges: equal limits (not the leave-out mark) ask for a
// symmetric range from the peak, or from 1.0 when no peak is known.
void amplitude_ranges(const PltCom& pc, int n, const EngineArrays& e) {
  for (int j = 0; j < n; ++j) {
    const auto k = static_cast<std::size_t>(j);
    e.ylow[k] = pc.AMPLO[k];
    e.yhigh[k] = pc.AMPHI[k];
    if (pc.AMPLO[k] == pc.AMPHI[k] && !left_out(pc, j)) {
      const float v = RND2SG(pc.PKVAL[k] == 0.0f ? 1.0f : std::fabs(pc.PKVAL[k]), true);
      e.ylow[k] = -v;
      e.yhigh[k] = v;
    }
  }
}

}  // namespace

void PAGLAY(PlotContext& ctx) {
  const PltCom& pc = ctx.pltcom;
  const WINREC& w = plot_window();
  const int n = ctx.trccom.NTRC;
  if (n > kMaxTraces ||
      static_cast<std::size_t>(std::max(n, 0)) > std::min(ctx.engine.ylow.size(), ctx.engine.yhigh.size()))
    WOE(0);
  check_layout(pc, n);
  PLTANG(0.0f);
  plot_width(ctx, n, w);
  float linspy, chrszx, chrspx, chrszy;
  PLTCSZ(pc.CHRBIG, linspy, chrszx, chrspx, chrszy);
  const float ch = linspy;
  plot_height(ctx, n, ch, w);
  box_sizes(pc, n, w.P1Y - w.P0Y, ch, ctx.pltall);
  box_start(pc, w, ctx.pltall);
  amplitude_ranges(pc, n, ctx.engine);
}

/*
 * Drives the plotting engine against the recording driver and turns the recorded pen moves back
 * into data units. A run writes every trace to its own file, fills the trace table by hand and
 * hands over to WRKSPL. Strokes and page counts are then read from the driver's shared call list,
 * which the next run clears, so they must be taken before it. The way back to times and values
 * also needs the page state that the run left in the context.
 */
#include "plotter/recorded/engine_testing.hpp"

#include <cmath>
#include <cstdint>
#include <map>

#include "lib/bbfsubs.hpp"
#include "lib/lunsubs.hpp"
#include "plot/layer.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plotter/pltall.hpp"
#include "plotter/wrkspl.hpp"
#include "tests/support/drivers/recording_driver.hpp"
#include "tests/support/files/bbfwriter.hpp"

namespace et {

std::vector<float> times(const Trace& tr) {
  std::vector<float> t;
  // Worked in double and narrowed once, so rounding does not build up along the trace: at rate 100
  // and offset 0.005, sample 1999 falls at 19.995.
  for (std::size_t k = 0; k < tr.values.size(); ++k)
    t.push_back(static_cast<float>(static_cast<double>(tr.tofset) +
                                   static_cast<double>(k) * (1.0 / static_cast<double>(tr.rate))));
  return t;
}

kt::Outcome run(PlotContext& ctx, kt::TempDir& dir, const Run& r, void (*setup)(PlotContext&)) {
  kt::fresh();
  rec::install();
  return kt::run([&] {
    int nlun, in, imsg, maxss, maxch;
    LIBINI(nlun, in, imsg, maxss, maxch);
    PLTDEF(ctx);
    PltCom& pc = ctx.pltcom;
    TtlCom& tc = ctx.ttlcom;
    TrcCom& tr = ctx.trccom;
    if (!r.frame) {
      tc.LBLMOD = -1;
      tc.PKMODE = -1;
    }
    const int n = static_cast<int>(r.traces.size());
    tr.NTRC = n;
    for (int i = 0; i < n; ++i) {
      const Trace& t = r.traces[static_cast<std::size_t>(i)];
      kt::BbfContent c;
      // Pairs win when both vectors are filled; the sampling rate below is then stored as 0
      // whatever the trace's own rate says.
      c.values = t.pairs.empty() ? t.values : t.pairs;
      const std::string name = dir.file("T" + std::to_string(i + 1) + ".BBF");
      kt::write_bbf(name, c);
      int key = 0, ni = 0, nr = 0, nt = 0, nd = 0;
      std::int32_t work[256];
      BBFOPN(key, ni, nr, nt, nd, work, 256, name, "OLD", "RO");
      const int first = BBFBLK(-5, key);
      BBFPOS(key, first);
      tr.LSTKEY = key;
      tr.TRKEY[static_cast<std::size_t>(i)] = key;
      tr.DBLK0[static_cast<std::size_t>(i)] = first - 1;
      // A mark that reading the trace replaces; a test can tell from it that a left-out trace was
      // never read.
      tr.RDWMRK[static_cast<std::size_t>(i)] = -12345.0f;
      tr.SMPRAT[static_cast<std::size_t>(i)] = t.pairs.empty() ? t.rate : 0.0f;
      tr.TOFSET[static_cast<std::size_t>(i)] = t.tofset;
      tr.PADBEG[static_cast<std::size_t>(i)] = -12345.0f;
      tr.PADEND[static_cast<std::size_t>(i)] = -12345.0f;
      pc.AMPLO[static_cast<std::size_t>(i)] = t.amplo;
      pc.AMPHI[static_cast<std::size_t>(i)] = t.amphi;
    }
    pc.TBEGIN = 0.0f;
    pc.TEND = 100.0f;
    // Runs after the defaults and the table are in place, so it can override limits, window or
    // layout before the engine sees them.
    if (setup != nullptr) setup(ctx);
    PLTBEG(r.landscape, 0, imsg, 0, 0, "");
    // Drops what PLTBEG drew, so that pages and strokes count from the engine's first call.
    rec::clear();
    ctx.opt.MSGLUN = imsg;
    WRKSPL(ctx, r.lpriv);
  });
}

// A pen code of -999 ends a page, so the last page has none: two such calls mean three pages.
// Without any PLOT call the answer is 0, not 1.
int pages() {
  int n = 0;
  bool begun = false;
  for (const rec::Call& c : rec::calls()) {
    if (c.op != "PLOT") continue;
    if (c.ipen == -999) ++n;
    begun = true;
  }
  return begun ? n + 1 : 0;
}

std::vector<std::vector<Stroke>> strokes(const PlotContext& ctx, const Run& r) {
  const PltAllState& st = ctx.pltall;
  const WINREC& w = plot_window();
  const PLTREC& p = pltrec();
  const PltCom& pc = ctx.pltcom;
  std::vector<std::vector<Stroke>> out(r.traces.size());
  // Boxes of the plotted traces, top to bottom.
  std::vector<int> box_trace;
  // Traces with both limits at -3 get no box, so box numbers and trace numbers drift apart after
  // one.
  for (std::size_t i = 0; i < r.traces.size(); ++i)
    if (!(pc.AMPLO[i] == -3.0f && pc.AMPHI[i] == -3.0f)) box_trace.push_back(static_cast<int>(i));
  int page = 1;
  // The pen position is kept across pen-up moves and page ends too, since a stroke starts wherever
  // the last call left the pen.
  double px = 0, py = 0;
  for (const rec::Call& c : rec::calls()) {
    if (c.op != "PLOT") continue;
    if (c.ipen == -999) ++page;
    double x = c.x, y = c.y;
    if (!p.LANDSCAPE) {  // device (EXTY - Y, X) back to the plot axes
      x = c.y;
      y = p.EXTY - c.x;
    }
    if (c.ipen == 2) {
      // With 20-s pages from 0 and a window from 0.15 to 0.95, a point at 0.55 of the width on
      // page 2 is 20 + 0.40 * 20 / 0.80 = 30 s.
      const double u0 = static_cast<double>(st.TSTART) + (page - 1) * static_cast<double>(st.PGLEN);
      const auto time = [&](double dx) {
        return static_cast<float>(u0 + (dx / p.EXTX - w.P0X) * st.PGLEN / (w.P1X - w.P0X));
      };
      const double ym = (py + y) / 2.0 / p.EXTY;
      for (std::size_t b = 0; b < box_trace.size(); ++b) {
        // BOXY0 lies one gap above the first box. With BOXY0 0.92, gap 0.02 and height 0.20, the
        // boxes span 0.90 to 0.70 and 0.68 to 0.48.
        const double top = st.BOXY0 - static_cast<double>(b + 1) * st.BOXGAP - static_cast<double>(b) * st.BOXH;
        const double bot = top - st.BOXH;
        if (ym < bot - 1e-4 || ym > top + 1e-4) continue;
        const std::size_t i = static_cast<std::size_t>(box_trace[b]);
        // Works for upside-down limits as well, but equal limits would turn every height into the
        // same value.
        const auto value = [&](double dy) {
          return static_cast<float>(pc.AMPLO[i] + (dy / p.EXTY - bot) * (pc.AMPHI[i] - pc.AMPLO[i]) / st.BOXH);
        };
        out[i].push_back(Stroke{page, time(px), value(py), time(x), value(y)});
        break;
      }
    }
    px = x;
    py = y;
  }
  return out;
}

void expect_drawn_once(const PlotContext& ctx, const std::vector<Stroke>& s, const std::vector<float>& t,
                       const std::vector<float>& v, float tb, float te) {
  const PltAllState& st = ctx.pltall;
  const double eps = 2e-3;
  std::map<std::size_t, double> covered;
  for (const Stroke& k : s) {
    const double u0 = static_cast<double>(st.TSTART) + (k.page - 1) * static_cast<double>(st.PGLEN);
    const double u1 = u0 + st.PGLEN;
    EXPECT_GE(std::min(k.t1, k.t2), u0 - eps) << "page " << k.page << " stroke at " << k.t1;
    EXPECT_LE(std::max(k.t1, k.t2), u1 + eps) << "page " << k.page << " stroke at " << k.t1;
    bool found = false;
    for (std::size_t j = 0; j + 1 < t.size(); ++j) {
      // A stroke that runs backwards in time fits no interval and is reported as stray, as is one
      // that spans two intervals.
      if (k.t1 < t[j] - eps || k.t2 > t[j + 1] + eps || k.t2 < k.t1) continue;
      found = true;
      // Pieces add up: an interval from 19.995 to 20.005 cut by a page end at 20 gets 0.005 from
      // each page. A second drawing would double the sum.
      covered[j] += k.t2 - k.t1;
      // On the line between the two samples.
      const auto on = [&](double tt) { return v[j] + (tt - t[j]) * (v[j + 1] - v[j]) / (t[j + 1] - t[j]); };
      EXPECT_NEAR(k.v1, on(k.t1), 0.05 + 1e-3 * std::fabs(v[j])) << "stroke from " << k.t1;
      EXPECT_NEAR(k.v2, on(k.t2), 0.05 + 1e-3 * std::fabs(v[j])) << "stroke to " << k.t2;
      break;
    }
    EXPECT_TRUE(found) << "stray stroke on page " << k.page << " from " << k.t1 << "," << k.v1 << " to " << k.t2 << ","
                       << k.v2;
  }
  for (std::size_t j = 0; j + 1 < t.size(); ++j) {
    // Intervals that are only partly inside the window are not held to full coverage, though their
    // strokes were checked above. An interval never drawn reads as 0 here and fails.
    if (t[j] < tb || t[j + 1] > te) continue;
    EXPECT_NEAR(covered[j], t[j + 1] - t[j], eps) << "interval from " << t[j];
  }
}

}  // namespace et

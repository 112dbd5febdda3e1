// Page layout on the recording driver (3150 x 2400 dots, landscape): CH,
// the line spacing at the title size 0.013, is 0.0195 of the page height;
// CW, the character spacing at 0.010, is 36/3150 of its width.
#include "plotter/paglay.hpp"

#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plotter/plotctx.hpp"
#include "plotter/wrkspl.hpp"
#include "tests/support/drivers/recording_driver.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

constexpr float kCH = 1.5f * 0.013f;
// The size 0.010 is a fraction of the page height, 24 of 2400 dots; dividing by 3150 expresses it
// as a fraction of the width.
constexpr float kCW = 1.5f * 24.0f / 3150.0f;

// Leaves the records at their defaults with plotting begun. Tests change settings after this call,
// since PLTDEF would overwrite them, and before the layout is made.
void start(PlotContext& ctx) {
  kt::fresh();
  rec::install();
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  PLTDEF(ctx);
  PLTBEG(true, 0, imsg, 0, 0, "");
}

struct Layout {
  int nboxpg = 0;
  float boxh = 0, boxgap = 0, boxy0 = 0;
  std::vector<float> ylow, yhigh;
};

// The layout of N traces in CTX, with the engine arrays of its work arrays.
Layout layout(PlotContext& ctx, int n) {
  // The trace count and the carved arrays must be in place before PAGLAY, which leaves each
  // trace's range in ylow and yhigh.
  ctx.trccom.NTRC = n;
  ctx.engine = carve_work(ctx.iwork, ctx.rwork, n, false);
  PAGLAY(ctx);
  const PltAllState& st = ctx.pltall;
  Layout l{st.NBOXPG, st.BOXH, st.BOXGAP, st.BOXY0, {}, {}};
  l.ylow.assign(ctx.engine.ylow.begin(), ctx.engine.ylow.end());
  l.yhigh.assign(ctx.engine.yhigh.begin(), ctx.engine.yhigh.end());
  return l;
}

TEST(Paglay, Examples) {
  struct Case {
    const char* name;
    int n;
    void (*set)(PlotContext&);
    float p0x, p1x, p0y, p1y;
    int nboxpg;
    float boxh, boxgap, boxy0;
  };
  const float h3 = (0.9f - 6.5f * kCH) - (0.05f + 4.5f * kCH);
  const float h20 = 0.5f;
  const Case cases[] = {
      {"defaults, 3 traces, 2 title lines, a time label", 3,
       [](PlotContext& c) {
         // Three boxes have two gaps of 2 CH between them, so each box is (0.6355 - 0.078) / 3,
         // about 0.186 high.
         c.ttlcom.NTOPLN = 2;
         c.ttlcom.NBOTLN = 1;
       },
       0.15f, 0.95f, 0.05f + 4.5f * kCH, 0.9f - 6.5f * kCH, 3, (h3 - 4.0f * kCH) / 3.0f, 2.0f * kCH,
       0.9f - 6.5f * kCH + 2.0f * kCH},
      {"more than three traces: gap 1.5 CH", 5, [](PlotContext&) {}, 0.15f, 0.95f, 0.05f, 0.9f, 5,
       (0.85f - 1.5f * kCH * 4.0f) / 5.0f, 1.5f * kCH, 0.9f + 1.5f * kCH},
      {"YSIZE 0.1, YSPACE 0.02, area 0.8, 3 traces: 6 boxes", 3,
       [](PlotContext& c) {
         // Boxes come in whole sets of three: six need 0.6 + 5 * 0.02 = 0.70 of the 0.80, nine
         // would need 1.06. The spare 0.10 is split above and below, which puts BOXY0 at 0.85 +
         // 0.02 - 0.05 = 0.82.
         c.pltcom.YMARGB = 0.05f;
         c.pltcom.YMARGT = 0.85f;
         c.pltcom.YSIZE = 0.1f;
         c.pltcom.YSPACE = 0.02f;
       },
       0.15f, 0.95f, 0.05f, 0.85f, 6, 0.1f, 0.02f, 0.85f + 0.02f - (0.8f - (0.02f * 5.0f + 0.6f)) / 2.0f},
      {"the same with 4 traces: 4 boxes", 4,
       [](PlotContext& c) {
         // A second set of four would need 0.8 + 7 * 0.02 = 0.94, so one set stays and the spare
         // 0.34 is halved.
         c.pltcom.YMARGB = 0.05f;
         c.pltcom.YMARGT = 0.85f;
         c.pltcom.YSIZE = 0.1f;
         c.pltcom.YSPACE = 0.02f;
       },
       0.15f, 0.95f, 0.05f, 0.85f, 4, 0.1f, 0.02f, 0.85f + 0.02f - (0.8f - (0.02f * 3.0f + 0.4f)) / 2.0f},
      {"20 traces in a low area: boxes one character high", 20,
       [](PlotContext& c) {
         // Nineteen gaps of 1.5 CH alone would take 0.556 of the 0.5 available. The boxes stop
         // shrinking at CH, 0.39 in all, and the gaps share the remaining 0.11.
         c.pltcom.YMARGB = 0.05f;
         c.pltcom.YMARGT = 0.55f;
       },
       0.15f, 0.95f, 0.05f, 0.55f, 20, kCH, (h20 - kCH * 20.0f) / 19.0f, 0.55f + (h20 - kCH * 20.0f) / 19.0f},
      {"negative left margin, unit labels of 3 lines: 6 spacings", 2,
       [](PlotContext& c) {
         // The size of a negative margin is kept and room for the labels is added to it: 0.15 + 6
         // * 0.01143 = 0.2186.
         c.pltcom.XMARGL = -0.15f;
         c.ttlcom.NUNTLN[3] = 3;
       },
       0.15f + 6.0f * kCW, 0.95f, 0.05f, 0.9f, 2, (0.85f - 2.0f * kCH) / 2.0f, 2.0f * kCH, 0.9f + 2.0f * kCH},
      {"negative left margin, unit labels of 5 lines: 7 spacings", 2,
       [](PlotContext& c) {
         c.pltcom.XMARGL = -0.15f;
         c.ttlcom.NUNTLN[3] = 5;
       },
       0.15f + 7.0f * kCW, 0.95f, 0.05f, 0.9f, 2, (0.85f - 2.0f * kCH) / 2.0f, 2.0f * kCH, 0.9f + 2.0f * kCH},
      {"a time axis under every box", 2,
       [](PlotContext& c) {
         // Each box gives up 4 CH: (0.861 - 0.089) / 2 - 0.078 = 0.308. BOXY0 is only 2 CH above
         // the area, so the first box starts 2 CH below its top and the last ends 2 CH above its
         // bottom.
         c.pltcom.XAXMOD = -1;
         c.ttlcom.NTOPLN = 1;
         c.ttlcom.NBOTLN = 1;
       },
       0.15f, 0.95f, 0.05f + 2.0f * kCH, 0.9f - 2.0f * kCH, 2,
       (0.9f - 2.0f * kCH - (0.05f + 2.0f * kCH)) / 2.0f - 4.0f * kCH, 4.0f * kCH, 0.9f - 2.0f * kCH + 2.0f * kCH},
      {"one box given its height: no gap to share", 1,
       [](PlotContext& c) {
         // The spare 0.2 is halved, so the box runs from 0.75 down to 0.15 and BOXY0 equals its
         // top because the gap is 0.
         c.pltcom.YMARGB = 0.05f;
         c.pltcom.YMARGT = 0.85f;
         c.pltcom.YSIZE = 0.6f;
       },
       0.15f, 0.95f, 0.05f, 0.85f, 1, 0.6f, 0.0f, 0.85f - 0.1f},
      {"YSIZE 0.5 with YSPACE -0.5: one box a sheet", 2,
       [](PlotContext& c) {
         // The negative gap cancels the height, so a second box would land on the first. The
         // single box is centred, from 0.725 down to 0.225, and BOXY0 minus the gap still gives
         // its top.
         c.pltcom.YSIZE = 0.5f;
         c.pltcom.YSPACE = -0.5f;
       },
       0.15f, 0.95f, 0.05f, 0.9f, 1, 0.5f, -0.5f, 0.9f - 0.5f - (0.85f - 0.5f) / 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new context for each case keeps one case's margins out of the next.
    PlotContext ctx;
    start(ctx);
    c.set(ctx);
    const Layout l = layout(ctx, c.n);
    const WINREC& w = plot_window();
    EXPECT_FLOAT_EQ(w.P0X, c.p0x);
    EXPECT_FLOAT_EQ(w.P1X, c.p1x);
    EXPECT_FLOAT_EQ(w.P0Y, c.p0y);
    EXPECT_FLOAT_EQ(w.P1Y, c.p1y);
    EXPECT_EQ(l.nboxpg, c.nboxpg);
    EXPECT_FLOAT_EQ(l.boxh, c.boxh);
    // An absolute tolerance, because the expected gap can be 0 or a small difference of larger
    // numbers.
    EXPECT_NEAR(l.boxgap, c.boxgap, 1e-6);
    EXPECT_FLOAT_EQ(l.boxy0, c.boxy0);
  }
}

// Equal limits ask for a range from the peak: two digits rounded outward,
// or 1.1 when no peak is known, which stays unknown.  The leave-out mark and
// given limits are kept.
TEST(Paglay, Ranges) {
  PlotContext ctx;
  start(ctx);
  PltCom& pc = ctx.pltcom;
  // The sign of the peak does not matter: 0.0123 goes up to 0.013 and the range is laid evenly
  // about zero.
  pc.PKVAL[0] = -0.0123f;
  pc.PKVAL[1] = 0.0f;
  pc.AMPLO[2] = pc.AMPHI[2] = -3.0f;
  pc.AMPLO[3] = -5.0f;
  pc.AMPHI[3] = 7.0f;
  // Equal limits other than -3 count as a request too, so the 2.0 is dropped and the peak 345
  // gives 350.
  pc.AMPLO[4] = pc.AMPHI[4] = 2.0f;
  pc.PKVAL[4] = 345.0f;
  const Layout l = layout(ctx, 5);
  EXPECT_FLOAT_EQ(l.ylow[0], -0.013f);
  EXPECT_FLOAT_EQ(l.yhigh[0], 0.013f);
  EXPECT_FLOAT_EQ(l.ylow[1], -1.1f);
  EXPECT_FLOAT_EQ(l.yhigh[1], 1.1f);
  EXPECT_EQ(pc.PKVAL[1], 0.0f);
  EXPECT_EQ(l.ylow[2], -3.0f);
  EXPECT_EQ(l.yhigh[2], -3.0f);
  EXPECT_EQ(l.ylow[3], -5.0f);
  EXPECT_EQ(l.yhigh[3], 7.0f);
  EXPECT_FLOAT_EQ(l.ylow[4], -350.0f);
  EXPECT_FLOAT_EQ(l.yhigh[4], 350.0f);
  EXPECT_EQ(l.nboxpg, 5);  // the left-out trace keeps its box place
}

TEST(Paglay, RefusedLayouts) {
  struct Case {
    const char* name;
    void (*set)(PlotContext&);
  };
  // Each case spoils one thing in otherwise default settings. The default margins run from 0.05 to
  // 0.9, so 0.04 puts the top under the bottom, and 45 title lines at even one CH each need 0.8775
  // of the 0.85 between them.
  const Case cases[] = {
      {"top margin below the bottom one", [](PlotContext& c) { c.pltcom.YMARGT = 0.04f; }},
      {"margins wider than the page", [](PlotContext& c) { c.pltcom.XMARGR = 1.5f; }},
      {"YSIZE above YPGLEN", [](PlotContext& c) { c.pltcom.YSIZE = 1.5f; }},
      {"no trace plotted", [](PlotContext& c) { c.pltcom.AMPLO.fill(-3.0f), c.pltcom.AMPHI.fill(-3.0f); }},
      {"title lines swallow the plot area", [](PlotContext& c) { c.ttlcom.NTOPLN = 45; }},
      {"a negative box height", [](PlotContext& c) { c.pltcom.YSIZE = -0.1f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotContext ctx;
    start(ctx);
    c.set(ctx);
    // Only the layout runs inside the guarded call, so the expected stop must come from it and not
    // from the start-up or the settings.
    const kt::Outcome o = kt::run([&] { layout(ctx, 2); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.console, kt::kWoeZero);
  }
}

}  // namespace

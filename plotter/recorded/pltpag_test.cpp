// The page frame on the recording driver (3150 x 2400 dots, landscape).
#include "plotter/pltpag.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "lib/sssubs.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plotter/paglay.hpp"
#include "plotter/plotctx.hpp"
#include "plotter/wrkspl.hpp"
#include "tests/support/drivers/recording_driver.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

using Texts = std::vector<std::string>;

// Library, defaults, plotting, and a title block of one top line, one time
// label line and a one-line unit label for data kind 4.
void start(PlotContext& ctx) {
  kt::fresh();
  rec::install();
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  PLTDEF(ctx);
  TtlCom& tc = ctx.ttlcom;
  tc.TOPSLT = tc.NXTSLT;
  TTLADD(tc, "Top title");
  tc.NTOPLN = 1;
  tc.BOTSLT = tc.NXTSLT;
  TTLADD(tc, "Time, in seconds");
  tc.NBOTLN = 1;
  tc.UNTSLT[3] = tc.NXTSLT;
  TTLADD(tc, "cm/s/s");
  tc.NUNTLN[3] = 1;
  for (int i = 0; i < kMaxTraces; ++i) {
    ctx.pltcom.AMPLO[static_cast<std::size_t>(i)] = -10.0f;
    ctx.pltcom.AMPHI[static_cast<std::size_t>(i)] = 10.0f;
  }
  PLTBEG(true, 0, imsg, 0, 0, "");
}

// The layout of N traces in CTX, with the engine arrays of its work arrays;
// pages of the group 1..N are framed as the engine frames them (the box
// position running down).
void lay_out(PlotContext& ctx, int n) {
  ctx.trccom.NTRC = n;
  ctx.engine = carve_work(ctx.iwork, ctx.rwork, n, false);
  PAGLAY(ctx);
  ctx.pltall.BOXBOT = ctx.pltall.BOXY0;
}

void frame_page(PlotContext& ctx, int& ipg, float u0x, float u1x, float lbldt = 2.0f) {
  set_data_x(u0x, u1x);
  PltAllState& p = ctx.pltall;
  p.LBLDT = lbldt;
  const int n = ctx.trccom.NTRC;
  PLTPAG(ctx, ipg, 1, n);
  for (int i = 0; i < n; ++i)
    if (ctx.engine.ylow[static_cast<std::size_t>(i)] != ctx.engine.yhigh[static_cast<std::size_t>(i)])
      p.BOXBOT = p.BOXBOT - p.BOXGAP - p.BOXH;
}

Texts texts() {
  Texts out;
  for (const rec::Call& c : rec::calls())
    if (c.op == "CYMBL2" && c.nchar > 0) out.push_back(c.text.substr(0, static_cast<std::size_t>(c.nchar)));
  return out;
}
int count(const Texts& t, const std::string& s) { return static_cast<int>(std::count(t.begin(), t.end(), s)); }
int page_ends() {
  int n = 0;
  for (const rec::Call& c : rec::calls())
    if (c.op == "PLOT" && c.ipen == -999) ++n;
  return n;
}
// The CYMBL2 call that wrote TEXT (the first one).
const rec::Call* text_call(const std::string& text) {
  for (const rec::Call& c : rec::calls())
    if (c.op == "CYMBL2" && c.nchar > 0 && c.text.substr(0, static_cast<std::size_t>(c.nchar)) == text) return &c;
  return nullptr;
}

// Three boxes a sheet: every page a fresh sheet with its titles.  Six boxes
// a sheet: pages 1 and 2 share a sheet, page 2's boxes below page 1's.
TEST(Pltpag, FreshSheets) {
  struct Case {
    bool six;
    int sheets;
  };
  for (const Case c : {Case{false, 3}, Case{true, 2}}) {
    SCOPED_TRACE(c.six ? "six boxes" : "three boxes");
    PlotContext ctx;
    start(ctx);
    if (c.six) {
      ctx.pltcom.YMARGB = 0.05f;
      ctx.pltcom.YMARGT = 0.85f;
      ctx.pltcom.YSIZE = 0.1f;
      ctx.pltcom.YSPACE = 0.02f;
    }
    lay_out(ctx, 3);
    const PltAllState& p = ctx.pltall;
    EXPECT_EQ(p.NBOXPG, c.six ? 6 : 3);
    int ipg = 1;
    std::vector<float> bottoms;
    for (int page = 0; page < 3; ++page) {
      frame_page(ctx, ipg, 20.0f * static_cast<float>(page), 20.0f * static_cast<float>(page + 1));
      EXPECT_EQ(ipg, 0);
      bottoms.push_back(p.BOXBOT);
    }
    const Texts t = texts();
    EXPECT_EQ(count(t, "Top title"), c.sheets);
    EXPECT_EQ(count(t, "Time, in seconds"), c.sheets);
    EXPECT_EQ(page_ends(), c.sheets - 1);
    if (c.six) {
      EXPECT_FLOAT_EQ(bottoms[1], bottoms[0] - 3.0f * (p.BOXGAP + p.BOXH));
    }
  }
}

// "(continued)" on later pages: over the first box with XAXMOD 2; on every
// box with XAXMOD 1 and three boxes a sheet.
TEST(Pltpag, Continued) {
  struct Case {
    int xaxmod;
    int first_page, later_page;
  };
  for (const Case c : {Case{2, 0, 1}, Case{1, 0, 3}}) {
    SCOPED_TRACE(c.xaxmod);
    PlotContext ctx;
    start(ctx);
    ctx.pltcom.XAXMOD = c.xaxmod;
    lay_out(ctx, 3);
    int ipg = 1;
    frame_page(ctx, ipg, 0.0f, 20.0f);
    EXPECT_EQ(count(texts(), "(continued)"), c.first_page);
    rec::clear();
    frame_page(ctx, ipg, 20.0f, 40.0f);
    EXPECT_EQ(count(texts(), "(continued)"), c.later_page);
  }
  // Over the first box, 1.5 line spacings above its top (XAXMOD 2).
  PlotContext ctx;
  start(ctx);
  lay_out(ctx, 3);
  const PltAllState& p = ctx.pltall;
  int ipg = 0;
  frame_page(ctx, ipg, 20.0f, 40.0f);
  const rec::Call* c = text_call("(continued)");
  ASSERT_NE(c, nullptr);
  const float ls = 1.5f * 0.01f;
  EXPECT_NEAR(c->y / 2400.0f, p.BOXY0 - p.BOXGAP + 1.5f * ls, 1e-5);
}

// The tick row: whole tick steps from the one nearest the page start,
// numbered ticks full length with their seconds under them, the others half
// length (XAXMOD 1 and 2) or full length (-1).
TEST(Pagmrk, TickRows) {
  struct Case {
    int k, xaxmod;
    float tickdt, lbldt, u0x, u1x;
    std::vector<float> ticks;  // times of the ticks
    int full;                  // full-length ticks
    Texts numbers;
  };
  std::vector<float> t12;
  for (int s = 12; s <= 32; ++s) t12.push_back(static_cast<float>(s));
  const Case cases[] = {
      {1, 2, 1.0f, 2.0f, 12.0f, 32.0f, t12, 11, {"12", "14", "16", "18", "20", "22", "24", "26", "28", "30", "32"}},
      {1, -1, 1.0f, 2.0f, 12.0f, 32.0f, t12, 21, {"12", "14", "16", "18", "20", "22", "24", "26", "28", "30", "32"}},
      {2, 2, 1.0f, 2.0f, 12.0f, 32.0f, t12, 11, {}},
      {1, 1, 10.0f, 20.0f, 12.0f, 52.0f, {10.0f, 20.0f, 30.0f, 40.0f, 50.0f}, 2, {"20", "40"}},
      {1,
       1,
       64.0f,
       128.0f,
       1.0E9f,
       1.0E9f + 128.0f,
       {1.0E9f, 1.0E9f + 64.0f, 1.0E9f + 128.0f},
       2,
       {"1000000000", "1000000128"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.k) + " " + std::to_string(c.xaxmod) + " from " + std::to_string(c.u0x));
    PlotContext ctx;
    start(ctx);
    PLTWIN(c.u0x, c.u1x, 0.0f, 1.0f, 0.1f, 0.9f, 0.0f, 1.0f);
    rec::clear();
    float xs[2], ys[2];
    std::string text(20, ' ');
    const float tk = 0.02f, ls = 0.015f, cx = 0.01f, ya = 0.3f;
    PAGMRK(c.k, ya, tk, ls, cx, c.xaxmod, c.tickdt, c.lbldt, xs, ys, text);
    std::vector<float> got;
    int full = 0;
    const rec::Call* up = nullptr;
    for (const rec::Call& r : rec::calls()) {
      if (r.op != "PLOT") continue;
      if (r.ipen == 3) {
        up = &r;
        continue;
      }
      ASSERT_NE(up, nullptr);
      got.push_back(static_cast<float>(c.u0x + (up->x / 3150.0 - 0.1) * (c.u1x - c.u0x) / 0.8));
      EXPECT_NEAR(r.y, ya * 2400.0f, 1e-3);
      const float len = (up->y - r.y) / 2400.0f;
      EXPECT_NEAR(std::fabs(len), std::fabs(len) > 0.015f ? tk : 0.5f * tk, 1e-5);
      EXPECT_EQ(len < 0.0f, c.k == 1);  // down under a box, up over it
      if (std::fabs(len) > 0.015f) ++full;
    }
    ASSERT_EQ(got.size(), c.ticks.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.ticks[i], 1e-3 * std::fabs(c.u1x - c.u0x));
    EXPECT_EQ(full, c.full);
    EXPECT_EQ(texts(), c.numbers);
  }
}

// With the default XAXMOD 2 the lower axis of the last box is numbered and
// the axis over the first box is not; an axis on the edge of the plot area
// is moved half a line spacing outwards.
TEST(Pltpag, TimeAxes) {
  PlotContext ctx;
  start(ctx);
  lay_out(ctx, 3);
  int ipg = 1;
  frame_page(ctx, ipg, 12.0f, 32.0f);
  const Texts t = texts();
  for (int s = 12; s <= 32; s += 2) EXPECT_EQ(count(t, std::to_string(s)), 1) << s;
  EXPECT_EQ(count(t, "13"), 0);
  // The lowest tick line: the box bottom on the plot area's edge, moved
  // down by half a line spacing.
  float lowest = 1e9f;
  for (const rec::Call& c : rec::calls())
    if (c.op == "PLOT" && c.ipen == 2) lowest = std::min(lowest, c.y);
  const float ls = 1.5f * 0.01f;
  EXPECT_NEAR(lowest / 2400.0f, plot_window().P0Y - 0.5f * ls, 1e-5);
}

// LBLMOD -1 draws no title, label, frame, number or axis; -2 draws frames,
// limit numbers and axes but no titles, time label, "(continued)" or unit
// labels.
TEST(Pltpag, LabelModes) {
  struct Case {
    int lblmod;
    bool titles, frames, units;
  };
  for (const Case c : {Case{0, true, true, true}, Case{-1, false, false, false}, Case{-2, false, true, false}}) {
    SCOPED_TRACE(c.lblmod);
    PlotContext ctx;
    start(ctx);
    ctx.ttlcom.LBLMOD = c.lblmod;
    ctx.ttlcom.PKMODE = -1;
    lay_out(ctx, 2);
    int ipg = 1;
    frame_page(ctx, ipg, 0.0f, 20.0f);
    rec::clear();
    frame_page(ctx, ipg, 0.0f, 20.0f);  // a later page: a fresh sheet that may say "(continued)"
    const Texts t = texts();
    EXPECT_EQ(count(t, "Top title") == 1 && count(t, "Time, in seconds") == 1, c.titles);
    EXPECT_EQ(count(t, "(continued)") == 1, c.lblmod == 0);
    EXPECT_EQ(count(t, "10.0") == 2 && count(t, "-10.0") == 2, c.frames);  // the limit numbers
    EXPECT_EQ(count(t, "0") == 1 && count(t, "20") == 1, c.frames);        // the lower time axis
    EXPECT_EQ(count(t, "cm/s/s") == 2, c.units);
    if (c.lblmod == -1) {
      EXPECT_TRUE(t.empty());
      for (const rec::Call& r : rec::calls()) EXPECT_FALSE(r.op == "PLOT" && r.ipen == 2);
    }
  }
}

// Peak marks by mode, and where none is drawn.
TEST(Pltpag, PeakMarks) {
  struct Case {
    const char* name;
    int pkmode;
    float tp, pv;
    int marks;           // marks drawn (numbers, circles or arrows)
    bool below = false;  // mode 0: the number under the peak
  };
  const Case cases[] = {
      {"number above", 0, 10.0f, 8.0f, 1},    {"number below, nearer the lower limit", 0, 10.0f, -8.0f, 1, true},
      {"no peak known", 0, 0.0f, 0.0f, 0},    {"on the page start", 0, 0.0f, 5.0f, 1},
      {"on the page end", 0, 20.0f, 5.0f, 1}, {"after the page", 0, 20.5f, 5.0f, 0},
      {"circle", 1, 10.0f, 5.0f, 1},          {"arrow", 2, 10.0f, 5.0f, 1},
      {"none asked", -1, 10.0f, 5.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotContext ctx;
    start(ctx);
    ctx.ttlcom.LBLMOD = -1;
    ctx.ttlcom.PKMODE = c.pkmode;
    ctx.pltcom.PKTIME[0] = c.tp;
    ctx.pltcom.PKVAL[0] = c.pv;
    lay_out(ctx, 1);
    const PltAllState& p = ctx.pltall;
    int ipg = 1;
    rec::clear();
    frame_page(ctx, ipg, 0.0f, 20.0f);
    int marks = 0;
    const Texts t = texts();
    if (c.pkmode == 0) marks = static_cast<int>(t.size());
    int plots = 0;
    for (const rec::Call& r : rec::calls())
      if (r.op == "PLOT") ++plots;
    if (c.pkmode == 1) marks = plots == 11 ? 1 : 0;  // an octagon: a move, 8 strokes and the centre stroke
    if (c.pkmode == 2) marks = plots == 5 ? 1 : 0;   // an arrow: 5 pen moves
    if (c.pkmode == -1) marks = static_cast<int>(t.size()) + plots;
    EXPECT_EQ(marks, c.marks) << plots;
    if (c.pkmode == 0 && c.marks == 1) {
      const rec::Call* n = text_call(t[0]);
      EXPECT_EQ(n->center, true);
      const float mid = (p.BOXY0 - p.BOXGAP - p.BOXH / 2.0f) * 2400.0f;
      EXPECT_EQ(n->y < mid, c.below);
    }
  }
}

// Start-time marks: with one start and one label for the whole group only
// the last box has the mark, on a page that holds the start; with different
// starts every labelled box has it on each page that holds its start.
TEST(Pltpag, StartTimeMarks) {
  struct Case {
    const char* name;
    float t1, t2;
    const char *l1, *l2;
    float u0x;
    int marks;
  };
  const Case cases[] = {
      {"same start and label", 5.0f, 5.0f, "start A", "start A", 0.0f, 1},
      {"same start, page without it", 5.0f, 5.0f, "start A", "start A", 20.0f, 0},
      {"different starts", 5.0f, 15.0f, "start A", "start B", 0.0f, 2},
      {"different starts, one label blank", 5.0f, 15.0f, "start A", "", 0.0f, 1},
      {"different starts, one after the page", 5.0f, 25.0f, "start A", "start B", 0.0f, 1},
      {"different starts, one before the page", 5.0f, 25.0f, "start A", "start B", 20.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotContext ctx;
    start(ctx);
    ctx.ttlcom.LBLMOD = -1;
    ctx.ttlcom.PKMODE = -1;
    ctx.trccom.TOFSET[0] = c.t1;
    ctx.trccom.TOFSET[1] = c.t2;
    ctx.filcom.TSLBL[0].replace(0, std::string(c.l1).size(), c.l1);
    ctx.filcom.TSLBL[1].replace(0, std::string(c.l2).size(), c.l2);
    lay_out(ctx, 2);
    const PltAllState& p = ctx.pltall;
    int ipg = 1;
    frame_page(ctx, ipg, c.u0x, c.u0x + 20.0f);
    const Texts t = texts();
    EXPECT_EQ(count(t, "start A") + count(t, "start B"), c.marks);
    EXPECT_EQ(t.size(), static_cast<std::size_t>(c.marks));  // no note of a point off the page
    if (c.marks == 1 && std::string(c.l1) == c.l2) {
      // Under the last box's time axis.
      const rec::Call* m = text_call("start A");
      ASSERT_NE(m, nullptr);
      EXPECT_LT(m->y / 2400.0f, p.BOXY0 - 2.0f * (p.BOXGAP + p.BOXH));
    }
  }
}

// A limit number too long for the left margin starts half a character from
// the page's edge; limits below about 1.0E-17 come out as asterisks.
TEST(Pltpag, LimitNumbers) {
  PlotContext ctx;
  start(ctx);
  ctx.ttlcom.PKMODE = -1;
  ctx.pltcom.XMARGL = 0.05f;
  ctx.pltcom.AMPLO[0] = -123456.0f;
  ctx.pltcom.AMPHI[0] = 1.0E-18f;
  lay_out(ctx, 1);
  int ipg = 1;
  frame_page(ctx, ipg, 0.0f, 20.0f);
  const float cx = 24.0f / 3150.0f;
  const rec::Call* lo = text_call("-123456.");
  ASSERT_NE(lo, nullptr);
  EXPECT_NEAR(lo->x / 3150.0f, 0.5f * cx, 1e-6);
  bool stars = false;
  for (const std::string& s : texts())
    if (s.find("*****") != std::string::npos) {
      stars = true;
      EXPECT_EQ(s.find_first_not_of("* "), std::string::npos) << s;
    }
  EXPECT_TRUE(stars);
}

// Title lines come from any handle of the store (1 to 100): with many
// strings stored, title handles above 50 are drawn.
TEST(Pltpag, TitleHandlesAboveFifty) {
  PlotContext ctx;
  start(ctx);
  for (int i = 0; i < 60; ++i) {
    int h = 0;
    S2IN(h, "filler " + std::to_string(i));
  }
  TtlCom& tc = ctx.ttlcom;
  tc.TOPSLT = tc.NXTSLT;
  TTLADD(tc, "High handle title");
  ASSERT_GT(tc.TTLHDL[static_cast<std::size_t>(tc.TOPSLT - 1)], 50);
  lay_out(ctx, 1);
  int ipg = 1;
  frame_page(ctx, ipg, 0.0f, 20.0f);
  EXPECT_EQ(count(texts(), "High handle title"), 1);
}

}  // namespace

// The plotting engine on the recording driver: pages, groups, chunks and
// the lines between them, taken back to the traces' times and values.
#include "plotter/pltall.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plot/pltrec.hpp"
#include "plotter/recorded/engine_testing.hpp"
#include "plotter/wrkspl.hpp"
#include "tests/support/drivers/recording_driver.hpp"

namespace {

// N samples at RATE from T0, a slow wave that differs from sample to sample.
et::Trace wave(int n, float rate, float t0 = 0.0f) {
  et::Trace t;
  t.rate = rate;
  t.tofset = t0;
  for (int k = 0; k < n; ++k)
    t.values.push_back(500.0f * std::sin(0.013f * static_cast<float>(k)) + 0.1f * static_cast<float>(k % 7));
  return t;
}

void check_all(const PlotContext& ctx, const et::Run& r, float tb, float te) {
  const auto s = et::strokes(ctx, r);
  for (std::size_t i = 0; i < r.traces.size(); ++i) {
    SCOPED_TRACE("trace " + std::to_string(i + 1));
    const et::Trace& tr = r.traces[i];
    if (tr.pairs.empty()) {
      et::expect_drawn_once(ctx, s[i], et::times(tr), tr.values, tb, te);
    } else {
      std::vector<float> t, v;
      for (std::size_t k = 0; k + 1 < tr.pairs.size(); k += 2) {
        t.push_back(tr.pairs[k] + tr.tofset);
        v.push_back(tr.pairs[k + 1]);
      }
      et::expect_drawn_once(ctx, s[i], t, v, tb, te);
    }
  }
}

struct Window {
  float tbegin, tend, tickpg;
};
Window g_window{0.0f, 100.0f, -20.0f};
void set_window(PlotContext& ctx) {
  ctx.pltcom.TBEGIN = g_window.tbegin;
  ctx.pltcom.TEND = g_window.tend;
  ctx.pltcom.TICKPG = g_window.tickpg;
}

// Runs R in CTX with the window W; the run must end normally.
void run_ok(PlotContext& ctx, const et::Run& r, Window w) {
  kt::TempDir dir;
  g_window = w;
  const kt::Outcome o = et::run(ctx, dir, r, set_window);
  ASSERT_FALSE(o.ended) << o.console;
}

// Page ends inside chunks and between samples: the line is drawn to the
// interpolated value at the page end and goes on from there; chunk ends
// join; every sample interval is drawn once.  In one buffer shared by two
// traces each page reads the current chunk again and gets the same points.
TEST(Pltall, PagesChunksAndJoins) {
  struct Case {
    const char* name;
    et::Run run;
    Window w;
    int pages;
    float tstart, pglen;
    bool traced = true;  // the drawn times can be told apart on the device
  };
  et::Trace pairs;
  pairs.rate = 0.0f;
  for (int k = 0; k < 700; ++k) {
    pairs.pairs.push_back(0.07f * static_cast<float>(k) + 0.003f * static_cast<float>(k % 3));
    pairs.pairs.push_back(static_cast<float>((k * 37) % 200) - 100.0f);
  }
  const Case cases[] = {
      {"one trace, page end between samples",
       {true, false, false, {wave(4500, 100.0f, 0.005f)}},
       {0, 100, -20},
       3,
       0.0f,
       20.0f},
      {"two traces sharing the buffer",
       {true, false, false, {wave(4500, 100.0f, 0.005f), wave(900, 20.0f, 1.0f)}},
       {0, 100, -20},
       3,
       0.0f,
       20.0f},
      {"time/value pairs beside an even trace",
       {true, false, false, {pairs, wave(2000, 50.0f)}},
       {0, 100, -20},
       3,
       0.0f,
       20.0f},
      {"private regions, one trace", {true, true, false, {wave(4500, 100.0f, 0.005f)}}, {0, 100, -20}, 3, 0.0f, 20.0f},
      {"private regions, two traces",
       {true, true, false, {wave(4500, 100.0f, 0.005f), wave(900, 20.0f, 1.0f)}},
       {0, 100, -20},
       3,
       0.0f,
       20.0f},
      {"portrait",
       {false, false, false, {wave(4500, 100.0f, 0.005f), wave(900, 20.0f, 1.0f)}},
       {0, 100, -20},
       3,
       0.0f,
       20.0f},
      {"a range upside down beside one the right way up",
       {true, false, false, {wave(2500, 100.0f), wave(2500, 100.0f), wave(2500, 100.0f)}},
       {0, 100, -20},
       2,
       0.0f,
       20.0f},
      {"first sample on the window start at 12.8 and at 250 a second",
       {true, false, false, {wave(300, 12.8f), wave(2000, 250.0f)}},
       {0, 100, -20},
       2,
       0.0f,
       20.0f},
      {"first page from the whole second before TBEGIN 12.7",
       {true, false, false, {wave(5000, 100.0f)}},
       {12.7f, 50.0f, -20},
       2,
       12.0f,
       20.0f},
      {"TBEGIN -0.5", {true, false, false, {wave(3000, 100.0f, -0.5f)}}, {-0.5f, 29.49f, -20}, 2, -1.0f, 20.0f},
      {"short pages widened to whole steps",
       {true, false, false, {wave(2500, 100.0f)}},
       {10.09f, 20.0f, -2.95f},
       3,
       10.0f,
       4.0f},
      {"12.5-s pages", {true, false, false, {wave(3000, 100.0f)}}, {0.0f, 29.99f, -12.5f}, 3, 0.0f, 12.5f},
      {"one page over the whole window",
       {true, false, false, {wave(3000, 100.0f)}},
       {0.0f, 29.99f, -30.0f},
       1,
       0.0f,
       30.0f},
      {"a page a trillion seconds long",
       {true, false, false, {wave(3000, 100.0f)}},
       {0.0f, 29.99f, -1.0E30f},
       1,
       0.0f,
       1.0E30f,
       false},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name).rfind("a range upside down", 0) == 0) {
      c.run.traces[1].amplo = 600.0f;
      c.run.traces[1].amphi = -600.0f;
    }
    PlotContext ctx;
    run_ok(ctx, c.run, c.w);
    EXPECT_EQ(et::pages(), c.pages);
    EXPECT_EQ(ctx.pltall.TSTART, c.tstart);
    EXPECT_EQ(ctx.pltall.PGLEN, c.pglen);
    if (c.traced) check_all(ctx, c.run, c.w.tbegin, c.w.tend);
  }
}

// A chunk that lies wholly after the page end waits for the next page: a
// trace that starts after page 1, and a trace whose last chunk starts
// exactly on a page end (256 samples at 8 a second fill a 32-s page).  Every
// sample is drawn once at its own time, nothing joins the first point, and
// no page follows the data.
TEST(Pltall, ChunksAfterThePageEndWaitForTheNextPage) {
  const et::Run cases[] = {
      {true, false, false, {wave(300, 8.0f)}},
      {true, true, false, {wave(300, 8.0f)}},
      {true, false, false, {wave(500, 100.0f, 35.0f)}},
      {true, false, false, {wave(500, 100.0f, 35.0f), wave(300, 8.0f)}},
      {true, true, false, {wave(500, 100.0f, 35.0f), wave(300, 8.0f)}},
  };
  for (const et::Run& r : cases) {
    SCOPED_TRACE(std::to_string(r.traces.size()) + " traces" + (r.lpriv ? ", private" : ""));
    PlotContext ctx;
    run_ok(ctx, r, {0.0f, 100.0f, -32.0f});
    EXPECT_EQ(et::pages(), 2);
    check_all(ctx, r, 0.0f, 100.0f);
    const auto s = et::strokes(ctx, r);
    float first = 1e30f;
    for (const et::Stroke& k : s[0]) first = std::min(first, k.t1);
    EXPECT_NEAR(first, r.traces[0].tofset, 1e-3);
  }
}

// Data that end less than a thousandth of a page after a page end get no
// further page; their last points are dropped.  A little more gets a page.
TEST(Pltall, DataJustPastAPageEnd) {
  struct Case {
    int samples;  // at 100 a second from 0.0
    int pages;
    float drawn_to;
  };
  const Case cases[] = {{2002, 1, 20.0f}, {2006, 2, 20.05f}, {2001, 1, 20.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    const et::Run r{true, false, false, {wave(c.samples, 100.0f)}};
    PlotContext ctx;
    run_ok(ctx, r, {0.0f, 100.0f, -20.0f});
    EXPECT_EQ(et::pages(), c.pages);
    check_all(ctx, r, 0.0f, c.drawn_to);
    float last = 0.0f;
    const auto s = et::strokes(ctx, r);
    for (const et::Stroke& k : s[0]) last = std::max(last, k.t2);
    EXPECT_NEAR(last, c.drawn_to, 1e-3);
  }
}

// Groups of as many traces as a sheet holds boxes.  A trace left out of the
// plot keeps its place in its group, is never read and has no box.
TEST(Pltall, GroupsAndTracesLeftOut) {
  kt::TempDir dir;
  et::Run r{true, false, false, {wave(500, 100.0f), wave(500, 100.0f), wave(500, 100.0f), wave(500, 100.0f)}};
  r.traces[1].amplo = r.traces[1].amphi = -3.0f;
  PlotContext ctx;
  const kt::Outcome o = et::run(ctx, dir, r, [](PlotContext& c) {
    c.pltcom.YSIZE = 0.4f;  // two boxes a sheet
    c.pltcom.TEND = 4.99f;
  });
  ASSERT_FALSE(o.ended) << o.console;
  EXPECT_EQ(ctx.pltall.NBOXPG, 2);
  EXPECT_EQ(et::pages(), 2);  // one page for each group
  // Read: every trace but the one left out.
  for (int i : {0, 2, 3}) EXPECT_NE(ctx.trccom.RDWMRK[static_cast<std::size_t>(i)], -12345.0f) << i;
  EXPECT_EQ(ctx.trccom.RDWMRK[1], -12345.0f);
  // The first group's sheet has one box, in the first place.
  const auto s = et::strokes(ctx, r);
  EXPECT_TRUE(s[1].empty());
  int first = 0;
  for (const et::Stroke& k : s[0]) first += k.page == 1 ? 1 : 0;
  EXPECT_GT(first, 400);
  for (const et::Stroke& k : s[2]) EXPECT_EQ(k.page, 2);
}

// Runs the engine refuses: pages whose ends do not move apart in single
// precision, page lengths of 0, and work arrays too small.
TEST(Pltall, RefusedRuns) {
  struct Case {
    const char* name;
    Window w;
    bool lpriv;
    int traces;
  };
  const Case cases[] = {
      {"20-s pages from 1.0E9", {1.0E9f, 1.0E9f + 100.0f, -20.0f}, false, 1},
      {"time per page 0", {0.0f, 10.0f, 0.0f}, false, 1},
      {"NaN start", {std::nanf(""), 10.0f, -20.0f}, false, 1},
      {"private regions for three traces", {0.0f, 10.0f, -20.0f}, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::TempDir dir;
    et::Run r{true, c.lpriv, false, {}};
    for (int i = 0; i < c.traces; ++i) r.traces.push_back(wave(100, 10.0f, c.w.tbegin));
    g_window = c.w;
    PlotContext ctx;
    const kt::Outcome o = et::run(ctx, dir, r, set_window);
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.console.find("Ending run in subroutine WOE."), std::string::npos) << o.console;
    EXPECT_EQ(et::pages(), 0);
  }
}

// The work-array split refuses arrays too small before it draws anything:
// too few integers, too few reals, and private regions of less than 256
// reals a trace (from three traces with 592 reals).
TEST(Wrkspl, RefusesSmallArrays) {
  struct Case {
    int n;
    bool lpriv;
    int niw, nrw;
  };
  const Case cases[] = {
      {20, false, 99, 592}, {20, false, 100, 335}, {2, true, 300, 519}, {3, true, 300, 592}, {1, false, 4, 592}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " traces, " + std::to_string(c.niw) + "/" + std::to_string(c.nrw));
    kt::fresh();
    rec::install();
    PlotContext ctx(c.niw, c.nrw);
    ctx.trccom.NTRC = c.n;
    std::fill_n(ctx.trccom.TRKEY.begin(), c.n, 1);
    const kt::Outcome o = kt::run([&] { WRKSPL(ctx, c.lpriv); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(rec::calls().empty());
  }
}

}  // namespace

// The plotting engine.  The traces are drawn in page groups of as many
// traces as a sheet has boxes; each group walks the time axis page by page
// from the same start, reading every trace chunk by chunk into the sample
// buffer.  Buffer indexes (ITBEG, IVBEG, IDONE) count from 1.
#include "plotter/pltall.hpp"

#include <climits>
#include <cmath>
#include <vector>

#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"
#include "plot/pltlin.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plotter/axdraw.hpp"
#include "plotter/paglay.hpp"
#include "plotter/pltpag.hpp"
#include "plotter/trcbuf.hpp"

bool short_pages(const PltCom& p) { return p.TICKPG > -4.0f && p.TICKPG < 0.0f; }

void box_window(float ylo, float yhi, float bot, float top, float& u0y, float& u1y) {
  const WINREC& w = plot_window();
  u0y = ylo;
  u1y = yhi;
  // Data units per page proportion, negative for a range upside down (a
  // negative peak taken as the upper limit): its ends still fall on the
  // box's edges.
  const float q = (u1y - u0y) / (top - bot);
  u1y = u1y + (w.P1Y - top) * q;
  u0y = u0y - (bot - w.P0Y) * q;
}

namespace {

// A two-point line from (T1, V1) to (T2, V2), clipped to the page's time
// range: an end outside is moved onto the edge it crosses.  Nothing is drawn
// when the line lies wholly outside or its clipped ends coincide.
void clipped_line(float t1, float v1, float t2, float v2) {
  const WINREC& w = plot_window();
  const float lo = w.U0X, hi = w.U1X;
  if ((t1 < lo && t2 < lo) || (t1 > hi && t2 > hi)) return;
  const auto at = [&](float edge) {
    if (std::fabs(t2 - t1) <= 1.0E-5f) return v1;
    return v1 + (edge - t1) * (v2 - v1) / (t2 - t1);
  };
  float a = t1, av = v1, b = t2, bv = v2;
  if (a < lo) {
    av = at(lo);
    a = lo;
  } else if (a > hi) {
    av = at(hi);
    a = hi;
  }
  if (b < lo) {
    bv = at(lo);
    b = lo;
  } else if (b > hi) {
    bv = at(hi);
    b = hi;
  }
  if (a == b && av == bv) return;
  const float xs[2] = {a, b};
  const float ys[2] = {av, bv};
  PLTLIN(xs, 1, ys, 1, 2, -1);
}

// The time one sample before TOFF at RATE samples a second, as a real no
// less than the exact time: the reader counts the first sample's time from
// it in double precision, and a real rounded below would put that sample a
// hair before TOFF, where a window starting at TOFF drops it.
float sample_before(float toff, float rate) {
  const double exact = static_cast<double>(toff) - 1.0 / static_cast<double>(rate);
  float t = static_cast<float>(exact);
  if (static_cast<double>(t) < exact) t = std::nextafter(t, HUGE_VALF);
  return t;
}

// Whether the trace with key KEY has a sample rate: its point step S (2 for
// time/value pairs, else 1), with its rate and first-sample time.
int point_step(const TrcCom& tc, int key, float& rate, float& toff) {
  bool norate = false;
  TRCINF(tc, key, norate, rate, toff);
  return norate ? 2 : 1;
}

// One trace on the current page: its index T (from 0), point step S, EMPTY
// (the IDONE that says nothing in the buffer is left to draw), and the page
// (number PAGE in its group, time range U0X..U1X).
struct OnPage {
  std::size_t t;
  int s, empty;
  int page;
  float u0x, u1x;
};

// One run of the engine over the traces of a context: the buffer regions,
// the layout and page length, then the page groups.
class Engine {
 public:
  explicit Engine(PlotContext& ctx);
  void run();

 private:
  // The buffer, by 1-based index, checked against its length.
  float& buf(int k) {
    if (k < 1 || k > nrem_) WOE(0);
    return e_.smpbuf[plat::at1(k)];
  }
  bool plotted(int i) const { return e_.ylow[plat::at1(i)] != e_.yhigh[plat::at1(i)]; }
  int key(int i) const { return tc_.TRKEY[plat::at1(i)]; }

  void set_regions();
  void set_page_length();
  void draw_group(int f, int l);
  void start_group(int f, int l);
  bool more_pages(int f, int l) const;
  void draw_trace(int i, int page, float u0x, float u1x, bool alone);
  bool read_chunk(const OnPage& d, bool& reread);
  bool draw_chunk(const OnPage& d, int chunks);
  int first_at_page_end(const OnPage& d, int ifrom, int it);
  void end_at_page_end(const OnPage& d, int it);

  PlotContext& ctx_;
  const PltCom& pc_;
  TrcCom& tc_;
  PltAllState& st_;
  const EngineArrays& e_;
  const WINREC& w_;
  const int n_;
  int nrem_ = 0;
  int nhalf_ = 0;
  int marker_ = -1;
  // A pending trace: every point of its chunk lies at or after the page end,
  // so the chunk is read again on the next page.  A joined trace has drawn a
  // point in its group, so that VLAST holds a value.
  std::vector<char> pending_, joined_;
};

Engine::Engine(PlotContext& ctx)
    : ctx_(ctx),
      pc_(ctx.pltcom),
      tc_(ctx.trccom),
      st_(ctx.pltall),
      e_(ctx.engine),
      w_(plot_window()),
      n_(ctx.trccom.NTRC) {
  const std::size_t nn = static_cast<std::size_t>(n_);
  if (n_ < 1 || n_ > kMaxTraces || e_.smpbuf.size() > static_cast<std::size_t>(INT_MAX) || e_.tlast.size() < nn ||
      e_.vlast.size() < nn || e_.ylow.size() < nn || e_.yhigh.size() < nn || e_.rdstat.size() < nn ||
      e_.idone.size() < nn || e_.ngot.size() < nn || e_.itbeg.size() < nn || e_.ivbeg.size() < nn)
    WOE(0);
  nrem_ = static_cast<int>(e_.smpbuf.size());
  pending_.assign(nn, 0);
  joined_.assign(nn, 0);
  marker_ = pc_.LDOTS ? 5 : -1;
}

void Engine::run() {
  set_regions();
  PAGLAY(ctx_);
  st_.BOXBOT = st_.BOXY0;
  set_page_length();
  int last = 0;
  while (last < n_) {
    const int f = last + 1;
    const int l = std::min(last + st_.NBOXPG, n_);
    last = l;
    draw_group(f, l);
  }
}

// Regions of the buffer: one for all traces, or one for each.
void Engine::set_regions() {
  const int nb = e_.lpriv ? n_ : 1;
  nhalf_ = nrem_ / (2 * nb);
  int pos = 1;
  for (int i = 1; i <= n_; ++i) {
    float rate = 0.0f, toff = 0.0f;
    e_.itbeg[plat::at1(i)] = pos;
    e_.ivbeg[plat::at1(i)] = point_step(tc_, key(i), rate, toff) == 2 ? pos + 1 : pos + nhalf_;
    if (e_.lpriv) pos = pos + 2 * nhalf_;
  }
}

// The page length and the start of every group's first page: whole tick
// intervals, or for short pages the ends widened by the axis routine.
void Engine::set_page_length() {
  float k = -pc_.TICKPG;
  if (pc_.TICKPG > 0.0f) {
    k = static_cast<float>(plat::itrunc((w_.P1X - w_.P0X) * pc_.XPGLEN / pc_.TICKPG));
    set_plot_x(w_.P0X, w_.P0X + pc_.TICKPG * k / pc_.XPGLEN);
  }
  st_.TSTOP = pc_.TEND > pc_.TBEGIN ? pc_.TEND : 2000.0f;
  st_.TSTART = pc_.TBEGIN;
  if (!short_pages(pc_)) {
    if (pc_.TICKPG == 0.0f) WOE(0);
    st_.TSTART = RFLOOR(st_.TSTART);
    const float d = pc_.TICKDT > 0.0f ? pc_.TICKDT : 1.0f;
    st_.PGLEN = k * d;
    st_.LBLDT = static_cast<float>(pc_.NTKLBL) * d;
  } else {
    // Ends widened to whole steps of the axis until they stand still.
    float t0 = st_.TSTART, t1 = st_.TSTART - pc_.TICKPG;
    for (int i = 0; i < 3; ++i) {
      const float a = t0, b = t1;
      axis_ends(t0, t1, w_.P1X - w_.P0X);
      if (t0 == a && t1 == b) break;
    }
    AXDRAW(false, false, true, true, 1, t0, t1, w_.P0X, w_.P1X, w_.P0Y, -1.0f);
    st_.PGLEN = t1 - t0;
    st_.TSTART = t0;
    st_.LBLDT = 0.0f;
  }
  if (!(st_.PGLEN > 0.0f) || !std::isfinite(st_.PGLEN) || !std::isfinite(st_.TSTART)) WOE(0);
}

// The traces F to L (1-based), page by page from the common start until
// none has anything left to draw.
void Engine::draw_group(int f, int l) {
  start_group(f, l);
  int ipg = 1;
  for (int page = 1;; ++page) {
    // Page ends from the start and the page number, rounded once.
    const float u0x = static_cast<float>(static_cast<double>(st_.TSTART) +
                                         static_cast<double>(page - 1) * static_cast<double>(st_.PGLEN));
    const float u1x = static_cast<float>(static_cast<double>(st_.TSTART) +
                                         static_cast<double>(page) * static_cast<double>(st_.PGLEN));
    if (!(u1x > u0x)) WOE(0);
    set_data_x(u0x, u1x);
    PLTPAG(ctx_, ipg, f, l);
    ipg = 0;
    for (int i = f; i <= l; ++i)
      if (plotted(i)) draw_trace(i, page, u0x, u1x, f == l);
    if (!more_pages(f, l)) break;
  }
}

// Every plotted trace of the group not read yet, its line starting one
// sample before its first.
void Engine::start_group(int f, int l) {
  for (int i = f; i <= l; ++i) {
    if (!plotted(i)) continue;
    const std::size_t t = plat::at1(i);
    float rate = 0.0f, toff = 0.0f;
    const int s = point_step(tc_, key(i), rate, toff);
    e_.tlast[t] = s == 2 ? 0.0f : sample_before(toff, rate);
    e_.idone[t] = e_.itbeg[t] - s;
    e_.rdstat[t] = -3;
    pending_[t] = 0;
    joined_[t] = 0;
  }
}

// Whether a plotted trace of the group has data or buffered points left.
bool Engine::more_pages(int f, int l) const {
  for (int i = f; i <= l; ++i) {
    const std::size_t t = plat::at1(i);
    if (plotted(i) && (e_.rdstat[t] <= 0 || e_.idone[t] >= e_.itbeg[t] || pending_[t])) return true;
  }
  return false;
}

// Trace I in its box of the page, chunk by chunk up to the page end.  ALONE:
// the group holds this trace only, so that nobody else uses the buffer.
void Engine::draw_trace(int i, int page, float u0x, float u1x, bool alone) {
  const std::size_t t = plat::at1(i);
  float rate = 0.0f, toff = 0.0f;
  const int s = point_step(tc_, key(i), rate, toff);
  const OnPage d{t, s, e_.itbeg[t] - s, page, u0x, u1x};

  st_.BOXTOP = st_.BOXBOT - st_.BOXGAP;
  st_.BOXBOT = st_.BOXTOP - st_.BOXH;
  float u0y = w_.U0Y, u1y = w_.U1Y;
  box_window(e_.ylow[t], e_.yhigh[t], st_.BOXBOT, st_.BOXTOP, u0y, u1y);
  set_data_y(u0y, u1y);

  const auto finished = [&] { return e_.rdstat[t] == 1 && e_.idone[t] == d.empty && !pending_[t]; };
  if (finished()) return;
  // With a shared buffer another trace has used it since this trace's last
  // read: the current chunk is read again.
  bool reread = pending_[t] || !(e_.lpriv || e_.rdstat[t] == -3 || alone);
  int chunks = 0;
  for (;;) {
    if (finished()) return;
    chunks += 1;
    if (!(e_.idone[t] > d.empty && !reread) && !read_chunk(d, reread)) continue;
    if (!draw_chunk(d, chunks)) return;
  }
}

// Reads the trace's next chunk (or its last one again); false when it gave
// no point.
bool Engine::read_chunk(const OnPage& d, bool& reread) {
  const std::size_t t = d.t;
  RDWIND(tc_, tc_.TRKEY[t], &buf(e_.itbeg[t]), &buf(e_.ivbeg[t]), nhalf_, e_.tlast[t], pc_.TBEGIN, st_.TSTOP,
         e_.ngot[t], e_.rdstat[t], reread);
  reread = false;
  pending_[t] = 0;
  if (e_.ngot[t] > 0) return true;
  e_.idone[t] = d.empty;
  return false;
}

// Draws the buffered chunk up to the page end, joined to what came before;
// true when the chunk is used up and the next one follows on this page.
bool Engine::draw_chunk(const OnPage& d, int chunks) {
  const std::size_t t = d.t;
  const int s = d.s;
  const int it = e_.itbeg[t] + (e_.ngot[t] - 1) * s;
  const int iv = it - e_.itbeg[t] + e_.ivbeg[t];
  const int ifrom = e_.idone[t] + s;
  e_.idone[t] = it;
  if (buf(it) > d.u1x) e_.idone[t] = first_at_page_end(d, ifrom, it) - s;
  const int ivfrom = ifrom - e_.itbeg[t] + e_.ivbeg[t];
  if (!(chunks == 1 && d.page == 1) && joined_[t]) clipped_line(e_.tlast[t], e_.vlast[t], buf(ifrom), buf(ivfrom));
  if (e_.idone[t] == d.empty) {
    // Nothing of the chunk on this page: it waits for the next one, unless
    // the data have ended within a thousandth of a page.
    pending_[t] = static_cast<char>(!(e_.rdstat[t] == 1 && (buf(it) - d.u1x) / (d.u1x - d.u0x) < 0.001f));
    return false;
  }
  if (e_.idone[t] < d.empty || e_.idone[t] > it) WOE(0);
  e_.tlast[t] = buf(it);
  e_.vlast[t] = buf(iv);
  joined_[t] = 1;
  const int npts = (e_.idone[t] - ifrom) / s + 1;
  if (npts > 1) PLTLIN(&buf(ifrom), s, &buf(ivfrom), s, npts, marker_);
  if (e_.idone[t] >= it) {
    e_.idone[t] = d.empty;
    return true;
  }
  end_at_page_end(d, it);
  return false;
}

// The index of the first time from IFROM to IT at or after the page end.
int Engine::first_at_page_end(const OnPage& d, int ifrom, int it) {
  int kk = ifrom;
  const int tries = (it + d.s - ifrom) / d.s;
  int m = 0;
  for (; m < tries; ++m, kk += d.s)
    if (buf(kk) >= d.u1x) break;
  if (m == tries) WOE(0);
  return kk;
}

// The page ends inside the buffer: a line to the value at the page end,
// from which the next page goes on.  IT: the buffer's last time.
void Engine::end_at_page_end(const OnPage& d, int it) {
  const std::size_t t = d.t;
  const int s = d.s;
  const int j = e_.idone[t];
  const int jv = j - e_.itbeg[t] + e_.ivbeg[t];
  e_.tlast[t] = d.u1x;
  e_.vlast[t] = buf(jv);
  const float dx = buf(j + s) - buf(j);
  if (std::fabs(dx) > 1.0E-5f) e_.vlast[t] = e_.vlast[t] + (d.u1x - buf(j)) * (buf(jv + s) - buf(jv)) / dx;
  clipped_line(buf(j), buf(jv), d.u1x, e_.vlast[t]);
  if (e_.rdstat[t] == 1 && (buf(it) - d.u1x) / (d.u1x - d.u0x) < 0.001f) e_.idone[t] = d.empty;
}

}  // namespace

void PLTALL(PlotContext& ctx) { Engine(ctx).run(); }

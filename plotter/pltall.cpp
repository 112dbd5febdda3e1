// The plotting engine.  The traces are drawn in page groups of as many
// traces as a sheet has boxes; each group walks the time axis page by page
// from the same start, reading every trace chunk by chunk into the sample
// buffer.  Buffer indexes (ITBEG, IVBEG, IDONE) count from 1.
#include "plotter/pltall.hpp"

#include <cmath>
#include <vector>

#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"
#include "plot/pltlin.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plotter/axdraw.hpp"
#include "plotter/paglay.hpp"
#include "plotter/pltpag.hpp"
#include "plotter/trcbuf.hpp"

PltAllState& pltall_state() { return plat::module_record<PltAllState>(); }

bool short_pages() {
  const float t = pltcom().TICKPG;
  return t > -4.0f && t < 0.0f;
}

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

// Whether trace I has a sample rate: its point step S (2 for time/value
// pairs, else 1), with its rate and first-sample time.
int point_step(int key, float& rate, float& toff) {
  bool norate = false;
  TRCINF(key, norate, rate, toff);
  return norate ? 2 : 1;
}

}  // namespace

void PLTALL(RunOptions& opt, std::span<const int> keys, int n, bool lpriv, std::span<float> smpbuf, int nrem,
            std::span<float> tlast, std::span<float> vlast, std::span<float> ylow, std::span<float> yhigh,
            std::span<int> rdstat, std::span<int> idone, std::span<int> ngot, std::span<int> itbeg,
            std::span<int> ivbeg) {
  const PltCom& pc = pltcom();
  PltAllState& st = pltall_state();
  const WINREC& w = plot_window();
  const std::size_t nn = static_cast<std::size_t>(n);
  if (n < 1 || n > kMaxTraces || nrem < 0 || static_cast<std::size_t>(nrem) > smpbuf.size() || keys.size() < nn ||
      tlast.size() < nn || vlast.size() < nn || ylow.size() < nn || yhigh.size() < nn || rdstat.size() < nn ||
      idone.size() < nn || ngot.size() < nn || itbeg.size() < nn || ivbeg.size() < nn)
    WOE(0);
  // The buffer, by 1-based index, checked against its length.
  const auto buf = [&](int k) -> float& {
    if (k < 1 || k > nrem) WOE(0);
    return smpbuf[static_cast<std::size_t>(k - 1)];
  };
  const auto ix = [](int i) { return static_cast<std::size_t>(i - 1); };

  // Regions of the buffer.
  const int nb = lpriv ? n : 1;
  const int nhalf = nrem / (2 * nb);
  int pos = 1;
  for (int i = 1; i <= n; ++i) {
    float rate = 0.0f, toff = 0.0f;
    itbeg[ix(i)] = pos;
    ivbeg[ix(i)] = point_step(keys[ix(i)], rate, toff) == 2 ? pos + 1 : pos + nhalf;
    if (lpriv) pos = pos + 2 * nhalf;
  }

  PAGLAY(n, ylow, yhigh, st.NBOXPG, st.BOXH, st.BOXGAP, st.BOXY0);
  st.BOXBOT = st.BOXY0;

  // Page length.
  float k = -pc.TICKPG;
  if (pc.TICKPG > 0.0f) {
    k = static_cast<float>(plat::itrunc((w.P1X - w.P0X) * pc.XPGLEN / pc.TICKPG));
    set_plot_x(w.P0X, w.P0X + pc.TICKPG * k / pc.XPGLEN);
  }
  st.TSTOP = pc.TEND > pc.TBEGIN ? pc.TEND : 2000.0f;
  st.TSTART = pc.TBEGIN;
  if (!short_pages()) {
    if (pc.TICKPG == 0.0f) WOE(0);
    st.TSTART = RFLOOR(st.TSTART);
    const float d = pc.TICKDT > 0.0f ? pc.TICKDT : 1.0f;
    st.PGLEN = k * d;
    st.LBLDT = static_cast<float>(pc.NTKLBL) * d;
  } else {
    // Ends widened to whole steps of the axis until they stand still.
    float t0 = st.TSTART, t1 = st.TSTART - pc.TICKPG;
    for (int i = 0; i < 3; ++i) {
      const float a = t0, b = t1;
      axis_ends(t0, t1, w.P1X - w.P0X);
      if (t0 == a && t1 == b) break;
    }
    AXDRAW(false, false, true, true, 1, t0, t1, w.P0X, w.P1X, w.P0Y, -1.0f);
    st.PGLEN = t1 - t0;
    st.TSTART = t0;
    st.LBLDT = 0.0f;
  }
  if (!(st.PGLEN > 0.0f) || !std::isfinite(st.PGLEN) || !std::isfinite(st.TSTART)) WOE(0);

  // A pending trace: every point of its chunk lies at or after the page end,
  // so the chunk is read again on the next page.  VLAST holds a value once a
  // point of the group has been drawn.
  std::vector<char> pending(nn, 0), joined(nn, 0);
  const int marker = pc.LDOTS ? 5 : -1;

  int last = 0;
  while (last < n) {
    const int f = last + 1;
    const int l = std::min(last + st.NBOXPG, n);
    last = l;
    const auto plotted = [&](int i) { return ylow[ix(i)] != yhigh[ix(i)]; };
    for (int i = f; i <= l; ++i) {
      if (!plotted(i)) continue;
      float rate = 0.0f, toff = 0.0f;
      const int s = point_step(keys[ix(i)], rate, toff);
      tlast[ix(i)] = s == 2 ? 0.0f : sample_before(toff, rate);
      idone[ix(i)] = itbeg[ix(i)] - s;
      rdstat[ix(i)] = -3;
      pending[ix(i)] = 0;
      joined[ix(i)] = 0;
    }
    int ipg = 1;
    for (int page = 1;; ++page) {
      // Page ends from the start and the page number, rounded once.
      const float u0x = static_cast<float>(static_cast<double>(st.TSTART) +
                                           static_cast<double>(page - 1) * static_cast<double>(st.PGLEN));
      const float u1x = static_cast<float>(static_cast<double>(st.TSTART) +
                                           static_cast<double>(page) * static_cast<double>(st.PGLEN));
      if (!(u1x > u0x)) WOE(0);
      set_data_x(u0x, u1x);
      PLTPAG(opt, ipg, st.BOXY0, st.BOXBOT, ylow, yhigh, st.LBLDT, f, l, n, st.NBOXPG, st.BOXH, st.BOXGAP);
      ipg = 0;

      for (int i = f; i <= l; ++i) {
        if (!plotted(i)) continue;
        const std::size_t t = ix(i);
        float rate = 0.0f, toff = 0.0f;
        const int s = point_step(keys[t], rate, toff);
        const int empty = itbeg[t] - s;

        st.BOXTOP = st.BOXBOT - st.BOXGAP;
        st.BOXBOT = st.BOXTOP - st.BOXH;
        float u0y = 0.0f, u1y = 0.0f;
        box_window(ylow[t], yhigh[t], st.BOXBOT, st.BOXTOP, u0y, u1y);
        set_data_y(u0y, u1y);

        const auto finished = [&] { return rdstat[t] == 1 && idone[t] == empty && !pending[t]; };
        if (finished()) continue;
        bool reread = pending[t] || !(lpriv || rdstat[t] == -3 || f == l);
        int chunks = 0;
        for (;;) {
          if (finished()) break;
          chunks += 1;
          if (!(idone[t] > empty && !reread)) {
            RDWIND(keys[t], &buf(itbeg[t]), &buf(ivbeg[t]), nhalf, tlast[t], pc.TBEGIN, st.TSTOP, ngot[t],
                   rdstat[t], reread);
            reread = false;
            pending[t] = 0;
            if (ngot[t] <= 0) {
              idone[t] = empty;
              continue;
            }
          }
          // Drawing the chunk up to the page end.
          const int it = itbeg[t] + (ngot[t] - 1) * s;
          const int iv = it - itbeg[t] + ivbeg[t];
          const int ifrom = idone[t] + s;
          idone[t] = it;
          if (buf(it) > u1x) {
            int kk = ifrom;
            const int tries = (it + s - ifrom) / s;
            int m = 0;
            for (; m < tries; ++m, kk += s)
              if (buf(kk) >= u1x) break;
            if (m == tries) WOE(0);
            idone[t] = kk - s;
          }
          const int ivfrom = ifrom - itbeg[t] + ivbeg[t];
          if (!(chunks == 1 && page == 1) && joined[t]) clipped_line(tlast[t], vlast[t], buf(ifrom), buf(ivfrom));
          if (idone[t] == empty) {
            // Nothing of the chunk on this page: it waits for the next one,
            // unless the data have ended within a thousandth of a page.
            pending[t] = !(rdstat[t] == 1 && (buf(it) - u1x) / (u1x - u0x) < 0.001f);
            break;
          }
          if (idone[t] < empty || idone[t] > it) WOE(0);
          tlast[t] = buf(it);
          vlast[t] = buf(iv);
          joined[t] = 1;
          const int npts = (idone[t] - ifrom) / s + 1;
          if (npts > 1) PLTLIN(&buf(ifrom), s, &buf(ivfrom), s, npts, marker);
          if (idone[t] >= it) {
            idone[t] = empty;
            continue;
          }
          // The page ends inside the buffer: a line to the value at the page
          // end, from which the next page goes on.
          const int j = idone[t];
          const int jv = j - itbeg[t] + ivbeg[t];
          tlast[t] = u1x;
          vlast[t] = buf(jv);
          const float dx = buf(j + s) - buf(j);
          if (std::fabs(dx) > 1.0E-5f) vlast[t] = vlast[t] + (u1x - buf(j)) * (buf(jv + s) - buf(jv)) / dx;
          clipped_line(buf(j), buf(jv), u1x, vlast[t]);
          if (rdstat[t] == 1 && (buf(it) - u1x) / (u1x - u0x) < 0.001f) idone[t] = empty;
          break;
        }
      }

      bool more = false;
      for (int i = f; i <= l; ++i)
        if (plotted(i) && (rdstat[ix(i)] <= 0 || idone[ix(i)] >= itbeg[ix(i)] || pending[ix(i)])) more = true;
      if (!more) break;
    }
  }
}

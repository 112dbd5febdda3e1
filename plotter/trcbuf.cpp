// Trace data buffers over the trace table.
#include "plotter/trcbuf.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "lib/bbfsubs.hpp"
#include "lib/woe.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"
#include "plotter/pltrec.hpp"

namespace {

constexpr float kNotGiven = -12345.0f;
constexpr int kScratch = 256;  // one integer block

// Integer words are read here, never into the caller's real storage: the
// reopen's header work area and the integer samples before scaling.
struct TrcScratch {
  std::array<std::int32_t, kScratch> words{};
};

std::int32_t* scratch() { return plat::module_record<TrcScratch>().words.data(); }

int find_trace(const TrcCom& t, int key) {
  const int n = t.NTRC < kMaxTraces ? t.NTRC : kMaxTraces;
  for (int j = 0; j < n; ++j)
    if (t.TRKEY[static_cast<std::size_t>(j)] == key) return j;
  WOE(0);
  return -1;
}

}  // namespace

bool evenly_sampled(float rate) { return rate > 0.0f && std::isfinite(rate); }

void TRCVAL(const TrcCom& tc, int i, float& toff) {
  if (i < 1 || i > kMaxTraces) WOE(0);
  toff = tc.TOFSET[plat::at1(i)];
}

void TRCINF(const TrcCom& t, int key, bool& norate, float& rate, float& toff) {
  const auto j = static_cast<std::size_t>(find_trace(t, key));
  rate = t.SMPRAT[j];
  toff = t.TOFSET[j];
  norate = !evenly_sampled(rate);
  if (norate) toff = kNotGiven;
}

void RDCHNK(int key, int iblk, float* rbuf, int nw, int& ngot, float fac) {
  ngot = 0;
  const int iund = BBFIUD(key);
  const float rund = BBFRUD(key);
  int good = 0;  // values up to the last one that is not the marker
  std::int32_t* w = scratch();
  while (ngot < nw) {
    const int ask = nw - ngot < kScratch ? nw - ngot : kScratch;
    int n = 0;
    BBFIO(key, "read", ngot == 0 ? iblk : -1, "i", w, ask, n);
    if (n <= 0) break;
    for (int k = 0; k < n; ++k) {
      rbuf[ngot + k] = static_cast<float>(w[k]) * fac;
      if (w[k] != iund) good = ngot + k + 1;
    }
    ngot += n;
    if (n < ask) break;
  }
  for (int k = good; k < ngot; ++k) rbuf[k] = rund;
}

void RDWIND(TrcCom& tc, int key, float* tbuf, float* vbuf, int half, float tlast, float tb, float te, int& nread,
            int& stat, bool& repeat) {
  const auto j = static_cast<std::size_t>(find_trace(tc, key));
  int k = tc.TRKEY[j];
  if (k < 0) {
    // Closed after its headers: close the file opened last, open this one.
    BBFCLS(tc.LSTKEY, "keep");
    if (half < kScratch) WOE(0);
    int ni = 0, nr = 0, nt = 0, nd = 0;
    BBFOSS(k, ni, nr, nt, nd, scratch(), kScratch, tc.NAMHDL[j], tc.EXTHDL[j], "old", "ro");
    if (k <= 0) WOE(0);
    BBFPOS(k, tc.DBLK0[j] + 1);
  }
  tc.LSTKEY = k;

  int nb = half / 128;
  if (nb <= 0) WOE(0);
  const bool pairs = !evenly_sampled(tc.SMPRAT[j]);
  double dt = 0.0;
  if (pairs) {
    nb = 2 * nb;
  } else {
    dt = 1.0 / static_cast<double>(tc.SMPRAT[j]);
  }
  const int nw = 128 * nb;
  const float fac = tc.CNVFAC[j];
  if (fac != 0.0f) {
    nb = nb / 2;
    if (nb == 0) WOE(0);
  }

  float t = tlast;
  if (repeat) {
    repeat = false;
    t = tc.RDWMRK[j];
    tc.DBLK0[j] -= nb;
    BBFPOS(k, tc.DBLK0[j] + 1);
  }
  stat = 0;
  nread = 0;
  double tnext = static_cast<double>(t) + dt;
  const float und = BBFRUD(k);
  const int stride = pairs ? 2 : 1;

  for (;;) {
    // Read one chunk.
    tc.RDWMRK[j] = t;
    tc.DBLK0[j] += nb;
    float* dest = pairs ? tbuf : vbuf;
    int ngot = 0;
    if (fac == 0.0f) {
      BBFIO(k, "read", -1, "f", dest, nw, ngot);
    } else {
      RDCHNK(k, -1, dest, nw, ngot, fac);
    }
    bool ended = ngot <= 0;
    if (!ended && pairs) {
      for (int m = 0; m + 1 < ngot; m += 2) {
        if (tbuf[m] == und || tbuf[m + 1] == und) {
          ended = true;
          break;
        }
        ++nread;
        tbuf[m] = tc.TOFSET[j] + tbuf[m];
        tbuf[m + 1] = tbuf[m + 1] - tc.BASLIN[j];
      }
    } else if (!ended) {
      for (int m = 0; m < ngot; ++m) {
        if (vbuf[m] == und) {
          ended = true;
          break;
        }
        tbuf[nread] = static_cast<float>(tnext);
        ++nread;
        tnext += dt;
      }
    }
    if (ended) {
      stat = 1;
      if (nread == 0) return;
    }

    // Clip to the window, narrowed by the pads.
    float tbw = tb, tew = te;
    if (tc.PADBEG[j] != kNotGiven && tb < tc.PADBEG[j]) tbw = tc.PADBEG[j];
    if (tc.PADEND[j] != kNotGiven && te > tc.PADEND[j]) tew = tc.PADEND[j];
    auto time_of = [&](int point) { return tbuf[static_cast<long>(point) * stride]; };  // point from 0
    const float first = time_of(0);
    const float last = time_of(nread - 1);
    if (first >= tbw && last <= tew) return;
    if (last < tbw) {
      nread = 0;
      if (stat == 1) return;
      t = last;
      continue;
    }
    if (first > tew) {
      nread = 0;
      stat = 1;
      return;
    }
    if (first < tbw) {
      int m = 0;
      while (m < nread && !(time_of(m) >= tbw)) ++m;
      if (m >= nread) WOE(0);
      if (pairs) {
        std::memmove(tbuf, tbuf + 2 * m, sizeof(float) * 2 * static_cast<std::size_t>(nread - m));
      } else {
        std::memmove(tbuf, tbuf + m, sizeof(float) * static_cast<std::size_t>(nread - m));
        std::memmove(vbuf, vbuf + m, sizeof(float) * static_cast<std::size_t>(nread - m));
      }
      nread -= m;
    }
    if (time_of(nread - 1) > tew) {
      int p = 0;
      while (p < nread && !(time_of(p) > tew)) ++p;
      if (p >= nread) WOE(0);
      nread = p;
      stat = 1;
    }
    return;
  }
}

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

// Marks a value that was not given: the offset of a trace with rate 0, or a pad limit that does
// not apply. It is tested by exact comparison, so it must be assigned as it is, never computed.
constexpr float kNotGiven = -12345.0f;
constexpr int kScratch = 256;  // one integer block

// Integer words are read here, never into the caller's real storage: the
// reopen's header work area and the integer samples before scaling.
struct TrcScratch {
  std::array<std::int32_t, kScratch> words{};
};

// One block shared by RDCHNK and the reopen in RDWIND; its contents last only until either uses it
// again.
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

// Reads up to nw integers in blocks of 256 and stores them as reals times fac; 600 words take
// blocks of 256, 256 and 88. Only the first read names iblk, the later ones pass -1 to go on from
// there.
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
      // Markers are scaled like data here, so the test for them uses the integer word.
      rbuf[ngot + k] = static_cast<float>(w[k]) * fac;
      if (w[k] != iund) good = ngot + k + 1;
    }
    ngot += n;
    // A short block means the data has ended.
    if (n < ask) break;
  }
  // Only the markers at the end become the real marker. One with data after it stays a scaled
  // sample: in 5, marker, 7, marker, the last word alone is replaced.
  for (int k = good; k < ngot; ++k) rbuf[k] = rund;
}

namespace {

// The key of trace J's file for a read of a caller's buffer of HALF words:
// a file closed after its headers is opened again, at the block after the
// last one read, once the file opened last is closed.
int open_for_read(TrcCom& tc, std::size_t j, int half) {
  int k = tc.TRKEY[j];
  if (k < 0) {
    BBFCLS(tc.LSTKEY, "keep");
    if (half < kScratch) WOE(0);
    int ni = 0, nr = 0, nt = 0, nd = 0;
    BBFOSS(k, ni, nr, nt, nd, scratch(), kScratch, tc.NAMHDL[j], tc.EXTHDL[j], "old", "ro");
    if (k <= 0) WOE(0);
    BBFPOS(k, tc.DBLK0[j] + 1);
  }
  tc.LSTKEY = k;
  return k;
}

// What one read of trace J takes: NB blocks of NW values; PAIRS for
// time/value pairs, else DT the time step; FAC the factor of integer data
// (0.0: reals).
struct ReadSize {
  int nb = 0, nw = 0;
  bool pairs = false;
  double dt = 0.0;
  float fac = 0.0f;
};

ReadSize read_size(const TrcCom& tc, std::size_t j, int half) {
  ReadSize r;
  r.nb = half / 128;
  if (r.nb <= 0) WOE(0);
  r.pairs = !evenly_sampled(tc.SMPRAT[j]);
  if (r.pairs) {
    r.nb = 2 * r.nb;
  } else {
    r.dt = 1.0 / static_cast<double>(tc.SMPRAT[j]);
  }
  r.nw = 128 * r.nb;
  r.fac = tc.CNVFAC[j];
  if (r.fac != 0.0f) {
    r.nb = r.nb / 2;
    if (r.nb == 0) WOE(0);
  }
  return r;
}

// Reads one chunk of trace J from file K and adds its points to NREAD:
// pairs moved onto the common time axis less the baseline, or values given
// their times from TNEXT on.  True when the data have ended (the file's end
// or a value equal to UND).
bool read_points(TrcCom& tc, std::size_t j, int k, const ReadSize& r, float* tbuf, float* vbuf, float und,
                 double& tnext, int& nread) {
  float* dest = r.pairs ? tbuf : vbuf;
  int ngot = 0;
  if (r.fac == 0.0f) {
    BBFIO(k, "read", -1, "f", dest, r.nw, ngot);
  } else {
    RDCHNK(k, -1, dest, r.nw, ngot, r.fac);
  }
  if (ngot <= 0) return true;
  if (r.pairs) {
    for (int m = 0; m + 1 < ngot; m += 2) {
      if (tbuf[m] == und || tbuf[m + 1] == und) return true;
      ++nread;
      tbuf[m] = tc.TOFSET[j] + tbuf[m];
      tbuf[m + 1] = tbuf[m + 1] - tc.BASLIN[j];
    }
    return false;
  }
  for (int m = 0; m < ngot; ++m) {
    if (vbuf[m] == und) return true;
    tbuf[nread] = static_cast<float>(tnext);
    ++nread;
    tnext += r.dt;
  }
  return false;
}

// How the clip of a chunk ends: the chunk is delivered, or it lay wholly
// before the window and the next one is read.
enum class Clip { kDone, kNext };

// Clips the NREAD points of a chunk to TB..TE, narrowed by trace J's pads;
// STAT becomes 1 when the window ends.  For kNext, T is the chunk's last
// time.
Clip clip(const TrcCom& tc, std::size_t j, bool pairs, float tb, float te, float* tbuf, float* vbuf, int& nread,
          int& stat, float& t) {
  float tbw = tb, tew = te;
  if (tc.PADBEG[j] != kNotGiven && tb < tc.PADBEG[j]) tbw = tc.PADBEG[j];
  if (tc.PADEND[j] != kNotGiven && te > tc.PADEND[j]) tew = tc.PADEND[j];
  const int stride = pairs ? 2 : 1;
  auto time_of = [&](int point) { return tbuf[static_cast<long>(point) * stride]; };  // point from 0
  const float first = time_of(0);
  const float last = time_of(nread - 1);
  if (first >= tbw && last <= tew) return Clip::kDone;
  if (last < tbw) {
    nread = 0;
    if (stat == 1) return Clip::kDone;
    t = last;
    return Clip::kNext;
  }
  if (first > tew) {
    nread = 0;
    stat = 1;
    return Clip::kDone;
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
  return Clip::kDone;
}

}  // namespace

void RDWIND(TrcCom& tc, int key, float* tbuf, float* vbuf, int half, float tlast, float tb, float te, int& nread,
            int& stat, bool& repeat) {
  const auto j = static_cast<std::size_t>(find_trace(tc, key));
  const int k = open_for_read(tc, j, half);
  const ReadSize r = read_size(tc, j, half);

  float t = tlast;
  if (repeat) {
    repeat = false;
    t = tc.RDWMRK[j];
    tc.DBLK0[j] -= r.nb;
    BBFPOS(k, tc.DBLK0[j] + 1);
  }
  stat = 0;
  nread = 0;
  double tnext = static_cast<double>(t) + r.dt;
  const float und = BBFRUD(k);
  for (;;) {
    tc.RDWMRK[j] = t;
    tc.DBLK0[j] += r.nb;
    if (read_points(tc, j, k, r, tbuf, vbuf, und, tnext, nread)) {
      stat = 1;
      if (nread == 0) return;
    }
    if (clip(tc, j, r.pairs, tb, te, tbuf, vbuf, nread, stat, t) == Clip::kDone) return;
  }
}

// Polylines, arrows, dash patterns and small queries, all drawn through
// PLTPEN and PLTSYM.
#include "plot/pltlin.hpp"

#include <cmath>
#include <string>

#include "lib/woe.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/layer.hpp"
#include "plot/pltpen.hpp"
#include "plot/plttxt.hpp"

namespace {

// PLTDSL's slopes, carried from one piece to the next.
struct CurveState {
  float slope3 = 0.0f;  // slope at P3 of the last piece
  float g2 = 0.0f;      // sign and weight of the last piece's chord P3-P4
  float w2 = 0.0f;
};

// The most pattern elements one segment may walk: a longer walk means a
// period too small for the segment.
constexpr long kMaxElements = 1000000;

// For a slope s this gives its sign and 1/|s|, so that (g1 + g2) / (w1 + w2) is the harmonic mean
// of two slopes of the same sign and 0 for opposite signs. A flat chord has no reciprocal; its
// weight of 200 pulls the result close to 0.
void chord_weight(float x1, float y1, float x2, float y2, float& g, float& w) {
  const float s = (y2 - y1) / (x2 - x1);
  if (s == 0.0f) {
    g = 0.0f;
    w = 200.0f;
  } else {
    g = s > 0.0f ? 1.0f : -1.0f;
    w = 1.0f / std::fabs(s);
  }
}

}  // namespace

void PLTLIN(const float* x, int incx, const float* y, int incy, int n, int isym) {
  const PLTREC& p = pltrec();
  const WINREC& w = winrec();
  // Maps user units to plot units through the window fractions. With U 0..10, P 0.1..0.9 and EXTX
  // 3150, sx is 252 and ox 315, so x = 5 falls at 1575.
  const float sx = (w.P1X - w.P0X) * p.EXTX / (w.U1X - w.U0X);
  const float sy = (w.P1Y - w.P0Y) * p.EXTY / (w.U1Y - w.U0Y);
  const float ox = w.P0X * p.EXTX, oy = w.P0Y * p.EXTY;
  int pen = 3;
  // A count below 1 still handles one point, so x[0] and y[0] must exist.
  const int count = n < 1 ? 1 : n;
  for (int i = 0; i < count; ++i) {
    const float xd = (x[static_cast<long>(i) * incx] - w.U0X) * sx + ox;
    const float yd = (y[static_cast<long>(i) * incy] - w.U0Y) * sy + oy;
    // An off-page point is dropped and lifts the pen, so the line breaks there and starts again
    // with a move at the next point on the page.
    if (OFFPAG(xd, yd)) {
      pen = 3;
      continue;
    }
    PLTPEN(xd, yd, pen);
    pen = 2;
    if (isym >= 0) PLTSYM(xd, yd, p.CHHGT, isym);
  }
}

// The tip is at (X, Y) and the sign of LEN sets the side of the tail. With LEN 10 at (0, 0) the
// tail is at (0, 10) and the barbs end at (-3, 3) and (3, 3).
void ARROWV(float x, float y, float len) {
  const float a = std::fabs(len);
  const float b = y + 0.3f * len;
  PLTPEN(x, y + len, 3);
  PLTPEN(x, y, 2);
  PLTPEN(x - 0.3f * a, b, 2);
  PLTPEN(x + 0.3f * a, b, 3);
  PLTPEN(x, y, 2);
}

void ARROWH(float x, float y, float len) {
  const float a = std::fabs(len);
  const float b = x + 0.3f * len;
  PLTPEN(x + len, y, 3);
  PLTPEN(x, y, 2);
  PLTPEN(b, y - 0.3f * a, 2);
  PLTPEN(b, y + 0.3f * a, 3);
  PLTPEN(x, y, 2);
}

void PLTDSH(float& phase, int ipen, float x1, float y1, float x2, float y2, float patlen, float tick, const int* codes,
            const float* pos, int npat) {
  if (patlen <= 0.000001f) patlen = 0.2f;
  if (tick <= 0.000001f || tick > patlen) tick = patlen * 0.05f;
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  const double len = std::sqrt(dx * dx + dy * dy);
  // A segment without length leaves the phase as it was and returns before the pattern is checked.
  if (len <= 1e-20) return;
  if (npat < 1 || pos[0] != 0.0f || (ipen != 2 && ipen != 3)) WOE(0);
  if (ipen == 3 || (npat == 1 && codes[0] == 2)) {
    if (ipen != 3) PLTPEN(x1, y1, 3);
    PLTPEN(x2, y2, ipen);
    // One stroke or move covers the segment, and the phase is counted from its start: length 0.5
    // with period 0.2 leaves 0.5.
    phase = static_cast<float>(std::fmod(len, static_cast<double>(patlen)) / patlen);
    return;
  }
  PLTPEN(x1, y1, 3);
  double start = phase;
  // Written as a negation so that a NaN phase also becomes 0.
  if (!(start >= 0.0 && start < 1.0)) start = 0.0;  // outside 0..1, or 1 itself
  const double ux = dx / len, uy = dy / len;
  const double period = patlen;
  auto at = [&](double s, float& px, float& py) {
    // The end point is returned exactly as given, so that the next segment joins without a
    // rounding gap.
    if (s >= len) {
      px = x2;
      py = y2;
    } else {
      px = static_cast<float>(x1 + ux * s);
      py = static_cast<float>(y1 + uy * s);
    }
  };
  auto stroke = [&](double cx, double cy, double ex, double ey) {
    const double h = 0.5 * tick;
    PLTPEN(static_cast<float>(cx - ex * h), static_cast<float>(cy - ey * h), 3);
    PLTPEN(static_cast<float>(cx + ex * h), static_cast<float>(cy + ey * h), 2);
  };
  long walked = 0;
  for (long k = 0;; ++k) {
    for (int i = 0; i < npat; ++i) {
      if (++walked > kMaxElements) WOE(0);
      if (pos[i] > 1.0f) WOE(0);
      const int code = codes[i];
      if (code < 1 || code > 5) WOE(0);
      // Both ends from the period index, so no error builds up along the way.
      const double sb = (static_cast<double>(k) + pos[i] - start) * period;
      if (sb >= len) goto done;
      // The last element runs to the end of the period.
      const double fe = i + 1 < npat ? static_cast<double>(pos[i + 1]) : 1.0;
      const double se = (static_cast<double>(k) + fe - start) * period;
      if (se <= 0.0) continue;
      // An element carried over from the previous segment has had its mark there, so the mark is
      // not drawn again.
      if (sb >= 0.0) {
        float px, py;
        at(sb, px, py);
        // Code 1 sets a symbol, 4 a cross and 5 a single stroke along the line; 2 is a dash and 3
        // a gap.
        if (code == 1) {
          PLTSYM(px, py, tick, 1);
        } else if (code == 4 || code == 5) {
          stroke(px, py, ux, uy);
          if (code == 4) stroke(px, py, -uy, ux);
        }
      }
      float ex, ey;
      at(se, ex, ey);
      // Moving to the end of gaps and marks too leaves the pen where a following dash has to
      // begin.
      PLTPEN(ex, ey, code == 2 ? 2 : 3);
      if (se >= len) goto done;
    }
  }
done:
  // Phase 0.25 after length 0.5 with period 0.2 gives 2.75, so 0.75 is kept. A whole number of
  // periods is stored as 1, which the next call reads as 0.
  double reached = start + len / period;
  reached -= std::floor(reached);
  phase = static_cast<float>(reached);
  if (phase <= 0.0f || phase > 1.0f) phase = 1.0f;
}

void PLTDSL(int i, int n, float step, const float* x, const float* y, bool dash, float& phase, float patlen, float tick,
            const int* codes, const float* pos, int npat) {
  if (i == 1 || i == -1) return;
  CurveState& st = plat::module_record<CurveState>();
  const float chord = (y[2] - y[1]) / (x[2] - x[1]);
  // From the third point on, the start slope is the end slope of the previous call, so pieces must
  // come in order for the curve to stay smooth.
  const float slope2 = i <= 2 ? chord : st.slope3;
  float slope3;
  if (i < n) {
    float g1, w1;
    // This piece's chord was the last call's P3-P4, so its sign and weight are taken over before
    // st.g2 and st.w2 are replaced.
    if (i > 2) {
      g1 = st.g2;
      w1 = st.w2;
    } else {
      chord_weight(x[1], y[1], x[2], y[2], g1, w1);
    }
    chord_weight(x[2], y[2], x[3], y[3], st.g2, st.w2);
    // Chord slopes 1 and 3 give 2 / (1 + 1/3) = 1.5; slopes 1 and -1 give 0, a level tangent at
    // the peak.
    slope3 = (g1 + st.g2) / (w1 + st.w2);
  } else {
    slope3 = chord;
  }
  st.slope3 = slope3;
  // I = 0 only prepares the carried slope and weights.
  if (i == 0) return;

  // Cubic Hermite between P2 and P3.
  const double xa = x[1], ya = y[1], xb = x[2], yb = y[2];
  const double h = xb - xa;
  auto cubic = [&](double xv) {
    const double t = (xv - xa) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * ya + (t3 - 2 * t2 + t) * h * slope2 + (-2 * t3 + 3 * t2) * yb +
           (t3 - t2) * h * slope3;
  };
  float px = x[1], py = y[1];
  auto draw = [&](float qx, float qy) {
    if (dash) {
      PLTDSH(phase, 2, px, py, qx, qy, patlen, tick, codes, pos, npat);
    } else {
      // Draws from wherever the pen stands, so for a solid curve it must already be at P2.
      PLTPEN(qx, qy, 2);
    }
    px = qx;
    py = qy;
  };
  if (step > 0.0f) {
    for (long k = 1;; ++k) {
      // Each x comes from the index, not a running sum. The loop stops just short of P3, which the
      // last draw reaches exactly.
      const double xv = xa + static_cast<double>(k) * step;
      if (!(xv < xb - 0.000001)) break;
      draw(static_cast<float>(xv), static_cast<float>(cubic(xv)));
    }
  }
  draw(x[2], y[2]);
}

bool PLTQRY(int code) {
  if (code != 6 || !ISTERM(-12345, 6)) return true;
  const int idev = pltrec().IDEV;
  if (idev == 101) return false;
  if (idev >= 2 && idev <= 8) {
    std::string reply(132, ' ');
    DVGETF(reply);
    // A blank reply means that the driver writes no file.
    if (!reply.empty() && reply[0] == ' ') return false;
  }
  return true;
}

void PLTBLK() {
  DVPLOT(0.02f, 0.98f, 3);
  if (!ISTERM(-12345, 6) || pltrec().IDEV > 8) return;
  const std::string t = std::string(17, ' ') + ".";
  for (int k = 0; k < 200; ++k) {
    PLTTXT(0.02f, 0.98f, t);
    DVPLOT(0.02f, 0.98f, 3);
  }
}

// Answers as device 0 without going through the installed driver, so it also works when there is
// none.
void NODVIQ(int& idev, int& luntop, float& xmax, float& ymax) {
  idev = 0;
  luntop = 0;
  xmax = 1.0f;
  ymax = 1.0f;
}

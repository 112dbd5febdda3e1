// Axis drawing.  Ticks are drawn in device units along the plot axes,
// numbers placed in page proportions.
#include "plotter/axdraw.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltpen.hpp"
#include "plot/plttxt.hpp"

namespace {

// The range checks of both forms.
void check_range(float& w0, float& w1, bool llog) {
  // An end beyond 1E20 is pulled back if the range can still reach inside the limits; a top below
  // -1E20 or a bottom above 1E20 ends in WOE.
  if (w1 > 1.0E20f) w1 = 1.0E20f;
  if (w1 < -1.0E20f) WOE(0);
  if (w0 < -1.0E20f) w0 = -1.0E20f;
  if (w0 > 1.0E20f) WOE(0);
  // Gives an empty range some width, since widen takes the logarithm of it and divides by it. Two
  // zeros become -1 to 1, and 5 to 5 becomes 4.95 to 5.5.
  if (std::fabs(w0) <= 1.0E-30f && std::fabs(w1) <= 1.0E-30f) {
    w0 = -1.0f;
    w1 = 1.0f;
  } else if (w1 - w0 <= 1.0E-30f) {
    w1 = 1.1f * w1;
    w0 = 0.9f * w1;
  }
  if (llog && w0 <= 1.0E-30f) {
    if (w1 <= 1.0E-30f) WOE(0);
    // A logarithmic axis needs a positive lower end; this one lies ten decades below the top, so
    // 1000 gives 1E-7.
    w0 = std::max(1.0E-30f, 1.0E-10f * w1);
  }
  if (w1 < w0) WOE(0);
}

float log10f_(float x) { return static_cast<float>(std::log10(static_cast<double>(x))); }
float pow10f_(float e) { return static_cast<float>(std::pow(10.0, static_cast<double>(e))); }

// Tick step of a linear range and its ends moved onto whole steps; EPS is
// the rounding guard of the decimal count.
void widen(float& w0, float& w1, float al, float& step, float& eps) {
  // The step is the power of ten at or below the width: 0.3 to 9.7 has step 1 and becomes 0 to 10.
  // If that leaves three steps or fewer on an axis of length 0.2 or more, the step is divided by
  // ten, so 0 to 25 is ticked by 1, not by 10.
  const float w = w1 - w0;
  eps = w >= 2.0f ? 1.0E-6f : 1.0E-6f * w;
  step = pow10f_(RFLOOR(log10f_(w)));
  const float r = w / step;
  if (al >= 0.2f && r <= 3.0f) step = step / 10.0f;
  // The 0.02 lets an end just past a whole step count as being on it: with step 1, a top of 10.01
  // stays at 10 instead of growing to 11.
  w0 = RFLOOR(w0 / step + 0.02f) * step;
  w1 = RCEIL(w1 / step - 0.02f) * step;
}

// Decimals of the numbers of a step: 0, a negative count of fixed
// decimals, or 2 significant digits for large ends.
int decimals(float step, float eps, float w0, float w1) {
  int ndec = 0;
  // Step 0.1 gives -1 and step 0.05 gives -2. EPS keeps a step rounded slightly below 0.1 from
  // falling to -2.
  if (step < 1.0f) ndec = plat::nint(RFLOOR(log10f_(step + eps)));
  if (std::max(std::fabs(w0), std::fabs(w1)) > 1.0E8f) ndec = 2;
  return ndec;
}

// One axis's drawing context: along (A) and across (C) are mapped onto the
// plot axes by the direction.
struct Axis {
  bool vert;
  float ext[2];  // EXT(1), EXT(2)
  float cs[2];   // CS(1), CS(2)
  float sp[2];   // SP(1), SP(2)
  // Index of the along direction in EXT, CS and SP; ic() is the index across. Lengths along the
  // axis must use the first and tick lengths the second.
  int ia() const { return vert ? 1 : 0; }
  int ic() const { return vert ? 0 : 1; }
  void pen(float along, float across, int ipen) const {
    if (vert)
      PLTPEN(across, along, ipen);
    else
      PLTPEN(along, across, ipen);
  }
  void number(float along, float across, int just, int kind, int ival, float rval, int ndig) const {
    std::string text(20, ' ');
    int status = 0;
    if (vert)
      PLTNUM(across, along, just, kind, ival, rval, ndig, text, status);
    else
      PLTNUM(along, across, just, kind, ival, rval, ndig, text, status);
  }
};

// The logarithmic ticks and numbers of one pass.
void log_pass(const Axis& ax, int nlab, float l0, float l1, float al, float d0, float dq, float dl, float ds,
              float npos, bool numbers) {
  const int ia = ax.ia(), ic = ax.ic();
  const int nd = plat::nint(l1 - l0);
  // Must precede the division by ND.
  if (nd <= 0) return;
  const float ddec = ax.ext[ia] * al / static_cast<float>(nd);
  // The style of the numbers: 1 written out when they fit, 3 the exponent,
  // anything else 10 with a raised exponent.
  int style = nlab;
  // Full numbers are kept if the longer of the two end labels, plus one blank, fits once per
  // decade; otherwise the style changes to 10 with an exponent.
  if (style == 1) {
    auto ndig_of = [](int e) { return e > 0 ? e + 1 : (e == 0 ? 2 : e); };
    const int e0 = plat::nint(l0), e1 = plat::nint(l1);
    const int n0 = RTOTXT(pow10f_(static_cast<float>(e0)), ndig_of(e0), -1);
    const int n1 = RTOTXT(pow10f_(static_cast<float>(e1)), ndig_of(e1), -1);
    if (static_cast<float>(std::max(n0, n1) + 1) * static_cast<float>(nd) * ax.cs[ia] > al) style = 2;
  }
  int skip = 0;
  // Such a label is counted as four characters wide. With AL 0.5, character width 0.02 and 12
  // decades, 6 labels fit, SKIP is 2 and every third decade is numbered.
  if (style != 0 && style != 1 && style != 3 && static_cast<float>(nd) * 4.0f * ax.cs[ia] > al) {
    const int nfit = plat::itrunc(al / (4.0f * ax.cs[ia]));
    skip = nfit > 1 ? std::min(nd / nfit, nd - 2) : nd - 2;
    skip = std::max(skip, 0);
  }
  // The lower end: a short tick, no number.
  ax.pen(d0, ds, 3);
  ax.pen(d0, dq, 2);
  for (int d = 0; d < nd; ++d) {
    const float base = d0 + static_cast<float>(d) * ddec;
    // Ticks stand at 2 to 10 times the start of the decade, spaced by their logarithms. The tenth
    // is the start of the next decade and is drawn long, which is why the lower end has its tick
    // drawn before the loop.
    for (int k = 2; k <= 10; ++k) {
      const float at = base + log10f_(static_cast<float>(k)) * ddec;
      ax.pen(at, k == 10 ? dl : ds, 3);
      ax.pen(at, dq, 2);
    }
    if (!numbers || nlab == 0 || d % (skip + 1) != 0) continue;
    // The number belongs to the upper end of the decade and is placed in page proportions, so the
    // device position is divided by the extent.
    const float along = (base + ddec) / ax.ext[ia];
    const int e = plat::nint(l0) + d + 1;
    if (style == 3) {
      ax.number(along, npos, 3, 1, e, 0.0f, 0);
    } else if (style == 1) {
      ax.number(along, npos, 3, 2, 0, pow10f_(static_cast<float>(e)), e > 0 ? e + 1 : (e == 0 ? 2 : e));
    } else {
      const float c = ax.vert ? npos : npos - 0.36f * ax.sp[1];
      ax.number(along - ax.cs[ia], c, 0, 1, 10, 0.0f, 0);
      ax.number(along + ax.cs[ia], c + 0.6f * ax.sp[ic], 0, 1, e, 0.0f, 0);
    }
  }
}

}  // namespace

// Repeats the steps AXDRAW takes for a linear axis, so the same input gives the same ends without
// any drawing.
void axis_ends(float& w0, float& w1, float al) {
  check_range(w0, w1, false);
  float step = 0.0f, eps = 0.0f;
  widen(w0, w1, al, step, eps);
}

// The first pass draws the axis at POS with its numbers, the second the opposite side at POS2 with
// ticks reversed and no numbers. V0 and V1 return the ends used. For a logarithmic axis these are
// exponents: 5 and 2000 come back as 0 and 4, so they cannot be passed in again as the range.
void AXDRAW(bool lvert, bool llog, bool lside, bool lline, int nlab, float& v0, float& v1, float p0, float p1,
            float pos, float pos2) {
  if (p1 - p0 < 0.0f) WOE(0);
  const float al = p1 - p0;
  Axis ax{};
  ax.vert = lvert;
  int idev = 0, luntop = 0;
  PLTINQ(idev, luntop, ax.ext[0], ax.ext[1]);
  float linspy, chrszx, chrspx, chrszy;
  PLTCSZ(0.0f, linspy, chrszx, chrspx, chrszy);
  ax.cs[0] = chrszx;
  ax.cs[1] = chrszy;
  ax.sp[0] = 1.5f * chrszx;
  ax.sp[1] = 1.5f * chrszy;
  PLTANG(lvert ? 90.0f : 0.0f);
  const int ia = ax.ia(), ic = ax.ic();
  const float t = ax.sp[ic] * ax.ext[ic];

  float w0 = v0, w1 = v1;
  for (int pass = 1; pass <= 2; ++pass) {
    const float q = pass == 1 ? pos : pos2;
    const float s = (lside ? 1.0f : -1.0f) * (pass == 1 ? 1.0f : -1.0f);
    float npos = lside ? q - 0.5f * ax.sp[ic] : q - 1.2f * ax.sp[ic];
    if (!lvert) npos = npos - 0.7f * ax.sp[1];
    // Each pass starts from the caller's values, which stay unchanged until the end; widening
    // already widened ends could change the ticks on the second side.
    w0 = v0;
    w1 = v1;
    check_range(w0, w1, llog);

    const float d0 = p0 * ax.ext[ia], d1 = p1 * ax.ext[ia], dq = q * ax.ext[ic];
    const float dl = dq + 0.7f * s * t, ds = dq + 0.4f * s * t;
    ax.pen(d0, dq, 3);
    if (lline && pos2 != -1.0f) ax.pen(d1, dq, 2);

    if (llog) {
      float l0 = RFLOOR(log10f_(w0));
      // Rounding may put the logarithm of a power of ten just off a whole number: 2.9999 would
      // floor to 2 and add an empty decade, so it is moved to 3. The upper end is treated
      // likewise.
      if (log10f_(w0) - l0 > 0.999f) l0 = l0 + 1.0f;
      float l1 = RCEIL(log10f_(w1));
      if (l1 - log10f_(w1) > 0.999f) l1 = l1 - 1.0f;
      w0 = l0;
      w1 = l1;
      if (pos2 < 0.0f) break;
      log_pass(ax, nlab, l0, l1, al, d0, dq, dl, ds, npos, pass == 1);
    } else {
      float step = 0.0f, eps = 0.0f;
      widen(w0, w1, al, step, eps);
      // A negative POS2 asks for the ends without ticks or numbers, so the loop is left once W0
      // and W1 are known.
      if (pos2 < 0.0f) break;

      const int nt = plat::nint((w1 - w0) / step);
      int ndec = decimals(step, eps, w0, w1);
      int kind = ndec == 0 ? 1 : 2;
      const int lmax = std::max(NTOTXT(kind, plat::nint(w1), w1, ndec), NTOTXT(kind, plat::nint(w0), w0, ndec));
      const float lw = ax.cs[ia] * static_cast<float>(lmax + 1);
      const int nfit = plat::itrunc(al / lw);
      // Saturated products: NFIT x M compared with NT.
      auto fewer = [&](int m) { return static_cast<long long>(nfit) * m < nt; };
      int m = 1;
      // M is the number of ticks from one numbered tick to the next, raised until the labels fit.
      // With 12 steps and room for 8 labels it becomes 2, as 8 x 2 covers 12.
      if (nfit < nt || nt >= 10) m = 2;
      if (fewer(m) || nt >= 20) m = 5;
      if (fewer(m) || nt >= 40) m = 10;
      bool alt = true;
      // If even this fails, or the axis is too short, just the two ends are numbered.
      if (fewer(m) || 2 * m > nt || al < lw || al < 0.1f) {
        alt = false;
        m = 1;
      }
      const float lstep = static_cast<float>(m) * step;
      // The numbered step may need fewer decimals than the tick step: 0.1 with M = 10 numbers by 1
      // and needs none.
      ndec = decimals(lstep, eps, w0, w1);

      const float dstep = ax.ext[ia] * step * al / (w1 - w0);
      const float zt = (w1 - w0) * 1.0E-6f;
      float v = w0 - step;
      float at = d0;
      for (int i = 1; i <= nt + 1; ++i) {
        v = v + step;
        // Repeated adding leaves a small remainder where zero is meant, which would otherwise be
        // printed as a number with decimals.
        if (std::fabs(v) < zt) v = 0.0f;
        bool lng;
        if (alt) {
          // A multiple of LSTEP may be rounded to either side, so the remainder can lie near 0 or
          // near LSTEP: 3.9999998 with LSTEP 2 leaves 1.9999998.
          const float r = std::fmod(std::fabs(v), lstep);
          lng = r <= step / 2.0f || r >= lstep - step / 2.0f;
        } else {
          lng = i == 1 || i == nt + 1;
        }
        // With alternating numbers that have decimals, the first one is left out unless it is
        // zero; its long tick remains.
        bool numbered = lng && !(alt && i == 1 && ndec != 0 && v != 0.0f);
        if (numbered && pass == 1 && nlab != 0) {
          if (ndec == 0 || v == 0.0f)
            ax.number(at / ax.ext[ia], npos, 3, 1, plat::nint(v), 0.0f, 0);
          else
            ax.number(at / ax.ext[ia], npos, 3, 2, 0, v, ndec);
        }
        ax.pen(at, lng ? dl : ds, 3);
        ax.pen(at, dq, 2);
        at = at + dstep;
      }
    }
    if (!(pos < pos2)) break;
  }
  // Undoes the angle set for the numbers, so that later text is not turned.
  PLTANG(0.0f);
  v0 = w0;
  v1 = w1;
}

// Passes NLAB 3, which puts bare exponents on a logarithmic axis; on a linear one it simply turns
// the numbers on. The last two arguments are ignored.
void AXDFLT(int iflag, bool llog, float& v0, float& v1, float p0, float p1, float pos, float pos2, float, float) {
  AXDRAW(iflag != 0, llog, true, true, 3, v0, v1, p0, p1, pos, pos2);
}

// Pen moves with off-page clamping and marking, the page test, unit
// conversion and the window.
#include "plot/pltpen.hpp"

#include <bit>
#include <cstdint>

#include "lib/woe.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/layer.hpp"
#include "plot/plttxt.hpp"

namespace {

// PLTOFF's own copy of the device answer.
struct OffState {
  int idev = 0;
  int luntop = 0;
  float xmax = 0.0f;
  float ymax = 0.0f;
};

// True while the off-page warning itself is being drawn: its strokes are
// clamped like any other but neither counted nor marked again.
struct PenState {
  bool warning = false;
};

// A point this little beyond the far page limits is not clamped.
const float kEdgeTolerance = std::bit_cast<float>(std::uint32_t{0x3F800008u});

// Takes the clamped point in device axes. PLTSYM and PLTTXT want plot axes, so for portrait the
// turn made in PLTPEN is undone first: x = dy, y = EXTY - dx.
void draw_warning(float dx, float dy) {
  PLTREC& p = pltrec();
  PenState& ps = plat::module_record<PenState>();
  const int saved = p.OFFCNT;
  // Must be set before the first stroke, as the marker's strokes can come back through PLTPEN.
  // Without it they would be counted as moves of their own, and it must be cleared again or later
  // clamped moves would go unreported.
  ps.warning = true;
  float cx, cy;
  if (p.LANDSCAPE) {
    cx = dx;
    cy = dy;
  } else {
    cx = dy;
    cy = p.EXTY - dx;
  }
  PLTSYM(cx, cy, 2.0f * p.CHHGT, 4);
  float u = PLTCNV(cx, "x", "pu", "pp");
  float v = PLTCNV(cy, "y", "pu", "pp");
  const float c = PLTCNV(p.CHHGT, "y", "pu", "pp");
  // Keeps the text line inside the page: at least half a character from the lower and left edges
  // and a full one below the top.
  if (v < 0.5f * c) v = 0.5f * c;
  if (v > 1.0f - c) v = 1.0f - c;
  if (u < 0.5f * c) u = 0.5f * c;
  // Near the right edge the text goes to the left of the point. At u = 1 with height 39 on an
  // extent of 3150 it starts at 1 - 33 * 39 / 3150 = 0.5914.
  if (u > 0.7f) {
    u = u - 33.0f * PLTCNV(p.CHHGT, "x", "pu", "pp");
    PLTTXT(u, v, "attempt to plot off the page ==>");
  } else {
    PLTTXT(u, v, "  <== attempt to plot off the page.");
  }
  // Puts the raised pen back on the clamped point, so the caller's next stroke starts there and
  // not at the end of the text.
  DVPLOT(dx, dy, 3);
  ps.warning = false;
  p.OFFCNT = saved;
}

// The units of PLTCNV: plot units, fractions of the plot, data units and
// data units relative to the window's origin.
enum class Unit { kNone, kPU, kPP, kDU, kRD };

// A unit code in one case: "PU", "PP", "DU" or "RD", upper- or lower-cased;
// kNone for any other text, one that mixes cases included.
Unit unit_code(std::string_view code) {
  if (code.size() != 2) return Unit::kNone;
  char a = code[0], b = code[1];
  const bool upper = a >= 'A' && a <= 'Z' && b >= 'A' && b <= 'Z';
  const bool lower = a >= 'a' && a <= 'z' && b >= 'a' && b <= 'z';
  if (!upper && !lower) return Unit::kNone;
  if (lower) {
    a = static_cast<char>(a - 32);
    b = static_cast<char>(b - 32);
  }
  if (a == 'P' && b == 'U') return Unit::kPU;
  if (a == 'P' && b == 'P') return Unit::kPP;
  if (a == 'D' && b == 'U') return Unit::kDU;
  if (a == 'R' && b == 'D') return Unit::kRD;
  return Unit::kNone;
}

}  // namespace

// The pen move is sent before the warning is considered. The first clamped move of a run draws the
// warning, later ones just raise OFFCNT, and a move on the page sets it back to 0 so that the next
// run warns again.
void PLTPEN(float x, float y, int ipen) {
  PLTREC& p = pltrec();
  float dx, dy;
  if (p.LANDSCAPE) {
    dx = x;
    dy = y;
  } else {
    dx = p.EXTY - y;
    dy = x;
  }
  bool clamped = false;
  PLTOFF(dx, dy, clamped);
  DVPLOT(dx, dy, ipen);
  if (plat::module_record<PenState>().warning) return;
  if (!clamped) {
    p.OFFCNT = 0;
    return;
  }
  p.OFFCNT += 1;
  if (p.OFFCNT > 1) return;
  draw_warning(dx, dy);
}

// Takes plot coordinates; in portrait, y is held against the device's X limits and x against its Y
// limits. Unlike PLTOFF it has no tolerance.
bool OFFPAG(float x, float y) {
  const PAGLIM& l = paglim();
  if (pltrec().LANDSCAPE) return x < l.XMIN || x > l.XMAX || y < l.YMIN || y > l.YMAX;
  return y < l.XMIN || y > l.XMAX || x < l.YMIN || x > l.YMAX;
}

void PLTOFF(float& x, float& y, bool& clamped) {
  clamped = false;
  OffState& s = plat::module_record<OffState>();
  DVINQ(s.idev, s.luntop, s.xmax, s.ymax);
  if (s.idev == 101) return;  // the screen is never clamped
  const PAGLIM& l = paglim();
  const float f = kEdgeTolerance;
  // f is slightly above 1, so 3150.001 passes a limit of 3150 and is handed on unchanged.
  if (x * f < l.XMIN) {
    x = l.XMIN;
    clamped = true;
  }
  if (l.XMAX * f < x) {
    x = l.XMAX;
    clamped = true;
  }
  if (y * f < l.YMIN) {
    y = l.YMIN;
    clamped = true;
  }
  if (l.YMAX * f < y) {
    y = l.YMAX;
    clamped = true;
  }
}

// Clamps exactly, for the screen as well.
void PLTCLP(float& x, float& y) {
  const PAGLIM& l = paglim();
  if (x < l.XMIN) x = l.XMIN;
  if (x > l.XMAX) x = l.XMAX;
  if (y < l.YMIN) y = l.YMIN;
  if (y > l.YMAX) y = l.YMAX;
}

float PLTCNV(float value, std::string_view axis, std::string_view from, std::string_view to) {
  const PLTREC& p = pltrec();
  const WINREC& w = winrec();
  float e, u0, u1, p0, p1;
  if (axis == "x" || axis == "X") {
    e = p.EXTX;
    u0 = w.U0X;
    u1 = w.U1X;
    p0 = w.P0X;
    p1 = w.P1X;
  } else if (axis == "y" || axis == "Y") {
    e = p.EXTY;
    u0 = w.U0Y;
    u1 = w.U1Y;
    p0 = w.P0Y;
    p1 = w.P1Y;
  } else {
    WOE(0);
    return 0.0f;
  }
  const Unit f = unit_code(from), t = unit_code(to);
  if (t == Unit::kPU) {
    if (f == Unit::kPP) return value * e;
    if (f == Unit::kPU) return value;
    if (f == Unit::kDU) return (value - u0) * (p1 - p0) * e / (u1 - u0) + p0 * e;
    if (f == Unit::kRD) return value * (p1 - p0) * e / (u1 - u0);
  } else if (t == Unit::kPP) {
    if (f == Unit::kPP) return value;
    if (f == Unit::kPU) return value <= 0.0f ? 0.0f : value / e;
    if (f == Unit::kDU) return p0 + (value - u0) * (p1 - p0) / (u1 - u0);
  } else if (t == Unit::kDU) {
    if (f == Unit::kPP) return u0 + (value - p0) * (u1 - u0) / (p1 - p0);
  }
  WOE(0);
  return 0.0f;
}

void PLTWIN(float u0x, float u1x, float u0y, float u1y, float p0x, float p1x, float p0y, float p1y) {
  // The whole record is replaced, so the angle has to be carried over by hand.
  winrec() = WINREC{winrec().ANGLE, u0x, u1x, u0y, u1y, p0x, p1x, p0y, p1y};
}

void PLTANG(float angle) { winrec().ANGLE = angle; }

const WINREC& plot_window() { return winrec(); }

void set_data_x(float u0x, float u1x) {
  winrec().U0X = u0x;
  winrec().U1X = u1x;
}

void set_data_y(float u0y, float u1y) {
  winrec().U0Y = u0y;
  winrec().U1Y = u1y;
}

void set_plot_x(float p0x, float p1x) {
  winrec().P0X = p0x;
  winrec().P1X = p1x;
}

void set_plot_y(float p0y, float p1y) {
  winrec().P0Y = p0y;
  winrec().P1Y = p1y;
}

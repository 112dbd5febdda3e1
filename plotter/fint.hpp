// Real to integer as the plotter converts: the whole part, truncated toward
// zero, saturated to the 32-bit range; NaN gives 0.  (Rounding to the
// nearest integer is plat::nint, saturated in the same way.)
#pragma once

#include <cmath>
#include <cstdint>

inline int int_trunc(float x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483648.0f) return INT32_MAX;
  if (x <= -2147483648.0f) return INT32_MIN;
  return static_cast<int>(x);
}

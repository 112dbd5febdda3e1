// Peak scan and amplitude rounding.
#include "plotter/peaks.hpp"

#include <cmath>

#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "plotter/trcbuf.hpp"

namespace {

// 10.0**E in single precision, as repeated products (the reciprocal for a
// negative E).  Beyond 60 factors the result no longer changes (it is
// infinite, or its reciprocal 0).
float power10(int e) {
  const long long n = e < 0 ? -static_cast<long long>(e) : e;
  float p = 1.0f;
  for (long long k = 0; k < n && k < 60; ++k) p *= 10.0f;
  return e < 0 ? 1.0f / p : p;
}

}  // namespace

// Reads the window piece by piece until RDWIND reports status 1. With a sample rate, WORK holds
// times in its first half and values in its second; pairs alternate.
void PEAKS(TrcCom& tc, int key, float& tmin, float& vmin, float& tmax, float& vmax, float* work, int nwork, float rate,
           float t0, float tbeg, float tend) {
  vmin = 1.0E30f;
  vmax = -1.0E30f;
  tmin = 0.0f;
  tmax = 0.0f;
  const int half = nwork / 2;
  const bool pairs = !evenly_sampled(rate);
  float treach = pairs ? -12345.0f : t0 - 1.0f / rate;
  for (;;) {
    int n = 0, stat = 0;
    bool repeat = false;
    RDWIND(tc, key, work, work + half, half, treach, tbeg, tend, n, stat, repeat);
    for (int k = 0; k < n; ++k) {
      const float t = pairs ? work[2 * k] : work[k];
      const float v = pairs ? work[2 * k + 1] : work[half + k];
      if (v > vmax) {
        vmax = v;
        tmax = t;
      }
      if (v < vmin) {
        vmin = v;
        tmin = t;
      }
    }
    // The next piece counts its times on from the last one read here.
    if (!pairs && n > 0) treach = work[plat::at1(n)];
    if (stat == 1) return;
  }
}

float RND2SG(float x, bool up) {
  const float a = std::fabs(x);
  if (a == 0.0f) return 0.0f;
  const float l = std::log10(a);
  int e = plat::itrunc(l);
  // For 345 the logarithm 2.54 gives e = 1 and p = 10; q goes from 34.5 to 35.5, truncates to 35
  // and yields 350.
  e = e > -2147483647 ? e - 1 : e;
  // Truncation goes towards zero, so a negative logarithm needs one more step: 0.0345 has -1.46,
  // hence e = -3.
  if (l < 0.0f && e > -2147483647) e -= 1;
  const float p = power10(e);
  float q = x / p;
  q = up ? q + 1.0f : q - 1.0f;
  return static_cast<float>(plat::itrunc(q)) * p;
}

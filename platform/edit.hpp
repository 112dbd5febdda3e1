// Fortran edit descriptors as the run time writes and reads them.
// Output rounds half away from zero on the exact decimal value of the float.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Iw: right-justified; w asterisks when the digits do not fit.
std::string fmt_i(long long value, int w);
// Iw.m: at least m digits (Iw.0 writes a zero value as w blanks).
std::string fmt_i(long long value, int w, int m);

// Fw.d: "0" before the point for |x| < 1 when the field has room for it (and
// always when it is the only digit, d = 0); w asterisks only when even the
// text without the 0 does not fit.  A value that
// rounds to zero carries no "-".  NaN and infinities write "NaN", "Infinity"
// (or "Inf"), with their sign, right-justified.
std::string fmt_f(float x, int w, int d);
// Fw.d of a double-precision value.
std::string fmt_fd(double x, int w, int d);

// Ew.d[Ee] with scale factor p (kP prefix: 0 gives 0.ddd, 1 gives d.ddd;
// -d < p < d+2).  The exponent is "E", its sign and e digits; w asterisks
// when it needs more digits than e.
std::string fmt_e(float x, int w, int d, int e = 2, int p = 0);

// Gw.d[Ee]: F form with d significant digits followed by e+2 blanks when
// 0.1 <= |x| < 10**d after rounding to d digits (and for zero), else E form.
std::string fmt_g(float x, int w, int d, int e = 2);

// fmt_e worked out on the exact decimal expansion alone, without the
// guard-digit path: for the tests that hold the two against each other.
std::string exact_fmt_e(float x, int w, int d, int e = 2, int p = 0);

// Input: the whole FIELD is the number.  Leading and trailing blanks are
// skipped; a blank inside the number makes it no number, unless
// IGNORE_BLANKS (the BN edit: every blank is dropped first); an all-blank
// field reads 0.  Return 0 or a status number (6101 not an integer, 6102 out
// of the 32-bit range; 6103 not a real, also beyond the float range; a real
// below the smallest denormal reads 0).  Integers: optional sign and digits.
// Reals: optional sign, digits with at most one point, optional exponent
// (E, D or Q in either case, then an optionally signed integer; or a sign
// and an integer); a text with an exponent needs a mantissa digit.  D
// implied decimals apply to a real written without a point.  VALUE is
// changed only on success.
int read_int(std::string_view field, int& value, bool ignore_blanks = false);
int read_real(std::string_view field, float& value, int d = 0, bool ignore_blanks = false);

// NINT of a double: nearest integer, half away from zero, saturating at
// the 32-bit limits; NaN gives 0.
int nint(double x);
// The same rule for a float.  Inline, as the plot drivers round every
// point: inside the 32-bit range the float widened to a double, plus or
// minus one half, is exact, and its truncation is the nearest integer.
inline int nint(float x) {
  const double d = x;
  if (d > -2147483648.0 && d < 2147483647.0) return static_cast<int>(d < 0.0 ? d - 0.5 : d + 0.5);
  return nint(d);
}
// INT: the whole part, truncated toward zero, saturating in the same way.
int itrunc(float x);

}  // namespace plat

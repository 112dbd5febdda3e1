// Fortran edit descriptors.  Output works on the exact decimal expansion of
// the float (every float is a finite binary fraction), so rounding is half
// away from zero on the true value rather than the C library's half-even.
// The E edit, which writes every value of a data file, takes its digits from
// std::to_chars with a few guard digits beyond the field: they decide the
// rounding of nearly every value, and the rest (see fast_sig) goes to the
// exact expansion.
#include "platform/edit.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

namespace plat {

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

// Right-justifies TEXT in W columns; asterisks when it does not fit.
std::string justify(const std::string& text, int w) {
  if (w < 0) w = 0;
  if (static_cast<int>(text.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// |x| = 0.DIGITS x 10**EXP10 exactly, DIGITS without leading or trailing
// zeros (empty for zero).
struct Exact {
  std::string digits;
  int exp10 = 0;
};

// A float widens to a double exactly, so one expansion serves both.
Exact exact(double x) {
  Exact r;
  double a = std::fabs(x);
  if (a == 0.0) return r;
  int e = 0;
  double fr = std::frexp(a, &e);
  auto m = static_cast<std::uint64_t>(std::ldexp(fr, 53));  // a = m * 2**(e-53)
  e -= 53;
  // Big integer in base 1e9, least significant limb first.
  constexpr std::uint32_t kBase = 1000000000u;
  std::vector<std::uint32_t> big;
  do {
    big.push_back(static_cast<std::uint32_t>(m % kBase));
    m /= kBase;
  } while (m != 0);
  auto mul = [&](std::uint32_t f) {
    std::uint64_t carry = 0;
    for (auto& limb : big) {
      std::uint64_t v = static_cast<std::uint64_t>(limb) * f + carry;
      limb = static_cast<std::uint32_t>(v % kBase);
      carry = v / kBase;
    }
    while (carry != 0) {
      big.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  };
  int frac = 0;  // value = big * 10**-frac
  if (e >= 0) {
    for (int i = 0; i < e; ++i) mul(2);
  } else {
    for (int i = 0; i < -e; ++i) mul(5);
    frac = -e;
  }
  std::string s = std::to_string(big.back());
  for (std::size_t i = big.size() - 1; i-- > 0;) {
    std::string limb = std::to_string(big[i]);
    s += std::string(9 - limb.size(), '0') + limb;
  }
  r.exp10 = static_cast<int>(s.size()) - frac;
  while (!s.empty() && s.back() == '0') s.pop_back();
  r.digits = s;
  return r;
}

// The value rounded half away from zero to POS decimal places, as the digits
// of the integer N with value N x 10**-POS ("0" for zero).
std::string round_at(const Exact& v, int pos) {
  long long keep = static_cast<long long>(v.exp10) + pos;  // digits kept
  if (v.digits.empty() || keep < 0) return "0";
  auto n = static_cast<std::size_t>(keep);
  std::string out = v.digits.substr(0, std::min(n, v.digits.size()));
  if (out.size() < n) out += std::string(n - out.size(), '0');
  bool up = n < v.digits.size() && v.digits[n] >= '5';
  if (up) {
    std::size_t i = out.size();
    while (i > 0 && out[i - 1] == '9') out[--i] = '0';
    if (i == 0)
      out.insert(out.begin(), '1');
    else
      ++out[i - 1];
  }
  if (out.empty()) out.push_back('0');
  return out;
}

bool all_zero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

// Which way the digits are worked out: the guard-digit path with the exact
// expansion behind it, or the exact expansion alone.
enum class Path { fast, exact };

// Digits looked at beyond the last digit kept.  Each comes from to_chars
// correctly rounded, so the guard digits G stand for a true tail T (in units
// of the last guard digit) with |T - G| <= 1/2: any G other than 5000 puts T
// clearly below or above one half of the kept digit's unit.  G = 5000 may be
// an exact tie, or a tail a hair on either side of it.  (When to_chars
// carries out of the guard digits, G reads 0000 and the kept digits are
// already the rounded-up ones, as T is then above one half.)
constexpr int kGuard = 4;
// Longest digit string (kept plus guard digits) the guard path handles.
constexpr int kFastDigits = 40;
// Below the smallest normal float the exact expansion is used.
constexpr double kSmallestNormal = std::numeric_limits<float>::min();

// True when the KGUARD digits at G are 5 and then zeros.
bool undecided(const char* g) {
  if (g[0] != '5') return false;
  for (int i = 1; i < kGuard; ++i)
    if (g[i] != '0') return false;
  return true;
}

// Adds one unit in the last of the N digits at P; true when the carry runs
// out of the first digit (the digits then all read 0).
bool bump(char* p, int n) {
  int i = n;
  while (i > 0 && p[i - 1] == '9') p[--i] = '0';
  if (i == 0) return true;
  ++p[i - 1];
  return false;
}

// round_sig below from to_chars digits, for A = |X| > 0.  False, for the
// exact expansion to decide, when the guard digits read 5000, for a denormal
// and for more digits than the buffers hold.
bool fast_sig(double a, int sig, std::string& digits, int& expo) {
  if (a < kSmallestNormal || sig + kGuard > kFastDigits) return false;
  const int n = sig + kGuard;
  char buf[kFastDigits + 16];  // D.DDD...e+XXX
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, n - 1);
  if (r.ec != std::errc()) return false;
  char dig[kFastDigits];
  dig[0] = buf[0];
  std::memcpy(dig + 1, buf + 2, static_cast<std::size_t>(n - 1));
  if (undecided(dig + sig)) return false;
  const char* q = buf + n + 2;  // the sign after the "e"
  const bool eneg = *q++ == '-';
  int x = 0;
  for (; q < r.ptr; ++q) x = x * 10 + (*q - '0');
  expo = (eneg ? -x : x) + 1;
  if (dig[sig] >= '5' && bump(dig, sig)) {
    dig[0] = '1';
    ++expo;
  }
  digits.assign(dig, static_cast<std::size_t>(sig));
  return true;
}

// |X| (finite, not zero) rounded half away from zero to SIG >= 1 significant
// digits: |X| ~ 0.DIGITS x 10**EXPO, DIGITS exactly SIG long (a value that
// rounds up to a power of ten has digits 100... and the higher EXPO).
void round_sig(double x, int sig, Path path, std::string& digits, int& expo) {
  if (path == Path::fast && fast_sig(std::fabs(x), sig, digits, expo)) return;
  const Exact v = exact(x);
  expo = v.exp10;
  digits = round_at(v, sig - v.exp10);
  if (static_cast<int>(digits.size()) > sig) {
    ++expo;
    digits.resize(static_cast<std::size_t>(sig));
  }
}

// NaN and the infinities, right-justified in W.
std::string special(double x, int w) {
  if (std::isnan(x)) return justify("NaN", w);
  std::string sign = x < 0 ? "-" : "";
  if (static_cast<int>(sign.size()) + 8 <= w) return justify(sign + "Infinity", w);
  return justify(sign + "Inf", w);
}

}  // namespace

std::string fmt_i(long long value, int w) { return justify(std::to_string(value), w); }

std::string fmt_i(long long value, int w, int m) {
  if (value == 0 && m == 0) return std::string(static_cast<std::size_t>(w > 0 ? w : 0), ' ');
  std::string digits = std::to_string(value < 0 ? -(value + 1) + 1ull : static_cast<unsigned long long>(value));
  if (static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  return justify((value < 0 ? "-" : "") + digits, w);
}

namespace {

std::string fixed_form(double x, int w, int d) {
  if (!std::isfinite(x)) return special(x, w);
  if (d < 0) return stars(w);
  std::string n = round_at(exact(x), d);
  bool neg = std::signbit(x) && !all_zero(n);
  auto dd = static_cast<std::size_t>(d);
  std::string ip, fp;
  if (n.size() > dd) {
    ip = n.substr(0, n.size() - dd);
    fp = n.substr(n.size() - dd);
    if (ip == "0") ip.clear();
  } else {
    fp = std::string(dd - n.size(), '0') + n;
  }
  std::string sign = neg ? "-" : "";
  std::string text = sign + (ip.empty() ? "0" : ip) + "." + fp;
  // The 0 may go only when digits follow the point.
  if (ip.empty() && d > 0 && static_cast<int>(text.size()) > w) text = sign + "." + fp;
  return justify(text, w);
}

std::string e_form(float x, int w, int d, int e, int p, Path path) {
  if (!std::isfinite(x)) return special(x, w);
  if (d < 0 || e < 1 || (p <= 0 && p <= -d) || (p > 0 && p >= d + 2)) return stars(w);
  int sig = p > 0 ? d + 1 : d + p;  // significant digits written
  std::string n;
  int expo = 0;  // value = 0.N x 10**expo
  if (x == 0.0f) {
    n = std::string(static_cast<std::size_t>(sig), '0');
    expo = p;  // zero writes exponent 0
  } else {
    round_sig(x, sig, path, n, expo);
  }
  const bool neg = std::signbit(x) && !all_zero(n);
  const int shown = expo - p;
  const int mag = shown < 0 ? -shown : shown;
  int ed = 1;  // digits of the exponent
  for (int t = mag; t >= 10; t /= 10) ++ed;
  if (ed > e) return stars(w);
  // sign, mantissa (d.ddd with p > 0, else 0.0...ddd, whose 0 may go), E+xx
  const bool opt_zero = p <= 0;
  const int mant = p > 0 ? sig + 1 : 2 - p + sig;
  int len = (neg ? 1 : 0) + mant + 2 + e;
  bool zero_shown = opt_zero;
  if (opt_zero && len > w) {
    zero_shown = false;
    --len;
  }
  if (len > w) return stars(w);
  std::string text(static_cast<std::size_t>(w), ' ');
  char* q = text.data() + (w - len);
  if (neg) *q++ = '-';
  if (p > 0) {
    q = std::copy_n(n.data(), p, q);
    *q++ = '.';
    q = std::copy_n(n.data() + p, sig - p, q);
  } else {
    if (zero_shown) *q++ = '0';
    *q++ = '.';
    q = std::fill_n(q, -p, '0');
    q = std::copy_n(n.data(), sig, q);
  }
  *q++ = 'E';
  *q++ = shown < 0 ? '-' : '+';
  for (int i = e, t = mag; i-- > 0; t /= 10) q[i] = static_cast<char>('0' + t % 10);
  return text;
}

}  // namespace

std::string fmt_f(float x, int w, int d) { return fixed_form(x, w, d); }

std::string fmt_fd(double x, int w, int d) { return fixed_form(x, w, d); }

std::string fmt_e(float x, int w, int d, int e, int p) { return e_form(x, w, d, e, p, Path::fast); }

std::string exact_fmt_e(float x, int w, int d, int e, int p) { return e_form(x, w, d, e, p, Path::exact); }

std::string fmt_g(float x, int w, int d, int e) {
  if (!std::isfinite(x)) return special(x, w);
  if (d < 1) return fmt_e(x, w, d, e);
  int nb = e + 2;
  Exact v = exact(x);
  int k = 0;  // decimal exponent after rounding to d digits
  if (v.digits.empty()) {
    k = 1;  // zero: F form with d-1 decimals
  } else {
    k = v.exp10;
    if (static_cast<int>(round_at(v, d - v.exp10).size()) > d) ++k;
    if (k < 0 || k > d) return fmt_e(x, w, d, e);
  }
  std::string f = fmt_f(x, w - nb, d - k);
  if (f.find('*') != std::string::npos) return stars(w);
  return f + std::string(static_cast<std::size_t>(nb), ' ');
}

namespace {

// The field without its leading and trailing blanks, as a view into it;
// false when a blank stands inside it.  With IGNORE_BLANKS every blank is
// dropped: what is left is copied into KEPT, which the view then shows.
bool trimmed(std::string_view field, bool ignore_blanks, std::string& kept, std::string_view& out) {
  if (ignore_blanks) {
    kept.clear();
    for (char c : field)
      if (c != ' ') kept += c;
    out = kept;
    return true;
  }
  out = {};
  std::size_t b = field.find_first_not_of(' ');
  if (b == std::string_view::npos) return true;
  std::size_t l = field.find_last_not_of(' ');
  out = field.substr(b, l - b + 1);
  return out.find(' ') == std::string_view::npos;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int read_int(std::string_view field, int& value, bool ignore_blanks) {
  std::string kept;
  std::string_view t;
  if (!trimmed(field, ignore_blanks, kept, t)) return 6101;
  if (t.empty()) {
    value = 0;
    return 0;
  }
  std::size_t i = 0;
  bool neg = false;
  if (t[0] == '+' || t[0] == '-') {
    neg = t[0] == '-';
    i = 1;
  }
  if (i == t.size()) return 6101;
  long long v = 0;
  bool big = false;
  for (; i < t.size(); ++i) {
    if (!digit(t[i])) return 6101;
    if (!big) {
      v = v * 10 + (t[i] - '0');
      if (v > 2147483648LL) big = true;
    }
  }
  if (big || (!neg && v > INT_MAX)) return 6102;
  value = static_cast<int>(neg ? -v : v);
  return 0;
}

int read_real(std::string_view field, float& value, int d, bool ignore_blanks) {
  std::string kept;
  std::string_view t;
  if (!trimmed(field, ignore_blanks, kept, t)) return 6103;
  std::size_t i = 0, n = t.size();
  bool neg = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  std::string mant;  // mantissa digits, point removed
  int fracdigits = 0;
  bool point = false;
  for (; i < n; ++i) {
    if (digit(t[i])) {
      mant += t[i];
      if (point) ++fracdigits;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  long long ex = 0;
  if (i < n) {
    char c = t[i];
    bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
    if (!letter && c != '+' && c != '-') return 6103;
    if (letter) ++i;
    bool eneg = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) eneg = t[i++] == '-';
    if (i == n) return 6103;
    for (; i < n; ++i) {
      if (!digit(t[i])) return 6103;
      if (ex < 100000000) ex = ex * 10 + (t[i] - '0');
    }
    if (eneg) ex = -ex;
    if (mant.empty()) return 6103;  // an exponent needs a mantissa digit
  }
  long long scale = ex - (point ? fracdigits : d);
  std::size_t first = mant.find_first_not_of('0');
  if (first == std::string::npos) {
    value = neg ? -0.0f : 0.0f;
    return 0;
  }
  mant.erase(0, first);
  // Magnitude is in [10**(len-1+scale), 10**(len+scale)).
  long long top = static_cast<long long>(mant.size()) + scale;
  if (top > 40) return 6103;
  if (top < -50) {
    value = neg ? -0.0f : 0.0f;
    return 0;
  }
  // The digits and their exponent, "DDDeS", in the mantissa's own string.
  char exp_text[24];
  const auto e = std::to_chars(exp_text, exp_text + sizeof exp_text, scale);
  mant += 'e';
  mant.append(exp_text, e.ptr);
  float f = 0.0f;
  auto res = std::from_chars(mant.data(), mant.data() + mant.size(), f, std::chars_format::scientific);
  if (res.ec == std::errc::result_out_of_range) {
    if (top > 0) return 6103;
    f = 0.0f;
  } else if (res.ec != std::errc() || std::isinf(f)) {
    return 6103;
  }
  value = neg ? -f : f;
  return 0;
}

int nint(double x) {
  if (std::isnan(x)) return 0;
  double r = std::round(x);
  if (r >= 2147483647.0) return INT_MAX;
  if (r <= -2147483648.0) return INT_MIN;
  return static_cast<int>(r);
}

int itrunc(float x) {
  if (std::isnan(x)) return 0;
  const double r = std::trunc(static_cast<double>(x));
  if (r >= 2147483647.0) return INT_MAX;
  if (r <= -2147483648.0) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace plat

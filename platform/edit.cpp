// Fortran edit descriptors.  Output works on the exact decimal expansion of
// the float (every float is a finite binary fraction), so rounding is half
// away from zero on the true value rather than the C library's half-even.
#include "platform/edit.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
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
  if (out.empty()) out = "0";
  return out;
}

bool all_zero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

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

}  // namespace

std::string fmt_f(float x, int w, int d) { return fixed_form(x, w, d); }

std::string fmt_fd(double x, int w, int d) { return fixed_form(x, w, d); }

std::string fmt_e(float x, int w, int d, int e, int p) {
  if (!std::isfinite(x)) return special(x, w);
  if (d < 0 || e < 1 || (p <= 0 && p <= -d) || (p > 0 && p >= d + 2)) return stars(w);
  int sig = p > 0 ? d + 1 : d + p;  // significant digits written
  Exact v = exact(x);
  std::string n;
  int expo = 0;  // value = 0.N x 10**expo
  if (v.digits.empty()) {
    n = std::string(static_cast<std::size_t>(sig), '0');
    expo = p;  // zero writes exponent 0
  } else {
    expo = v.exp10;
    n = round_at(v, sig - v.exp10);
    if (static_cast<int>(n.size()) > sig) {
      ++expo;
      n.resize(static_cast<std::size_t>(sig));
    }
  }
  bool neg = std::signbit(x) && !all_zero(n);
  std::string mant;
  bool opt_zero = false;
  if (p > 0) {
    mant = n.substr(0, static_cast<std::size_t>(p)) + "." + n.substr(static_cast<std::size_t>(p));
  } else {
    mant = "0." + std::string(static_cast<std::size_t>(-p), '0') + n;
    opt_zero = true;
  }
  int shown = expo - p;
  std::string ed = std::to_string(shown < 0 ? -shown : shown);
  if (static_cast<int>(ed.size()) > e) return stars(w);
  std::string ex = std::string("E") + (shown < 0 ? "-" : "+") + std::string(static_cast<std::size_t>(e) - ed.size(), '0') + ed;
  std::string sign = neg ? "-" : "";
  std::string text = sign + mant + ex;
  if (opt_zero && static_cast<int>(text.size()) > w) text = sign + mant.substr(1) + ex;
  return justify(text, w);
}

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

// The field without its leading and trailing blanks; false when a blank
// stands inside it (unless blanks are dropped).
bool trimmed(std::string_view field, bool ignore_blanks, std::string& out) {
  out.clear();
  if (ignore_blanks) {
    for (char c : field)
      if (c != ' ') out += c;
    return true;
  }
  std::size_t b = field.find_first_not_of(' ');
  if (b == std::string_view::npos) return true;
  std::size_t l = field.find_last_not_of(' ');
  out.assign(field.substr(b, l - b + 1));
  return out.find(' ') == std::string::npos;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int read_int(std::string_view field, int& value, bool ignore_blanks) {
  std::string t;
  if (!trimmed(field, ignore_blanks, t)) return 6101;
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
  std::string t;
  if (!trimmed(field, ignore_blanks, t)) return 6103;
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
  std::string text = mant + "e" + std::to_string(scale);
  float f = 0.0f;
  auto res = std::from_chars(text.data(), text.data() + text.size(), f, std::chars_format::scientific);
  if (res.ec == std::errc::result_out_of_range) {
    if (top > 0) return 6103;
    f = 0.0f;
  } else if (res.ec != std::errc() || std::isinf(f)) {
    return 6103;
  }
  value = neg ? -f : f;
  return 0;
}

int nint(float x) { return nint(static_cast<double>(x)); }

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

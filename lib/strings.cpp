// Text and number conversion.  One 20-column number buffer holds the text of
// the last conversion; a small memory of that conversion lets a repeated
// ITOTXT/RTOTXT of the same value skip the formatting.
#include "lib/strings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "lib/profile.hpp"
#include "lib/woe.hpp"
#include "platform/blanks.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

namespace {

constexpr int kBufLen = 20;
constexpr int kIntMark = -12345;
constexpr float kRealMark = -1.23456E+24f;

struct Conversion {
  std::string buffer = std::string(kBufLen, ' ');
  int kind = 0;  // 0 none, 1 integer, 2 real
  int len = 0;
  int ival = 0;
  float rval = 0.0f;
  int ndig = 0;
  int maxw = 0;
  int status = 0;  // 1: the real has fewer digits than asked for
};

Conversion& conv() { return plat::module_record<Conversion>(); }

bool blank(char c) { return c == ' ' || c == '\0'; }

// The part of TEXT before the first DELIM (all of it when DELIM is absent).
std::string_view before(std::string_view text, char delim) {
  std::size_t p = text.find(delim);
  return p == std::string_view::npos ? text : text.substr(0, p);
}

}  // namespace

// NBLAST: the position (from 1) of the last character of TEXT that is
// neither a blank nor a NUL; 0 when there is none.
int NBLAST(std::string_view t) { return static_cast<int>(plat::nonblank_length(t)); }

int NBLEN(std::string_view t) {
  int n = NBLAST(t);
  return n == 0 ? 1 : n;
}

int NBFRST(std::string_view t) {
  for (std::size_t i = 0; i < t.size(); ++i)
    if (!blank(t[i])) return static_cast<int>(i) + 1;
  return 0;
}

int NBFDLM(std::string_view text, char delim) { return NBFRST(before(text, delim)); }

int NBLDLM(std::string_view text, char delim) { return NBLAST(delim == ' ' ? text : before(text, delim)); }

void SQZBLK(int mode, std::string& text, int& newlen) {
  int first = NBFRST(text);
  if (first == 0) {
    newlen = 0;
    return;
  }
  int last = NBLAST(text);
  int out = 0;
  bool in_run = false;
  for (int i = first; i <= last; ++i) {
    char c = text[static_cast<std::size_t>(i - 1)];
    bool b = blank(c);
    bool copy = true;
    if (b && mode == 3) copy = false;
    if (b && mode >= 2 && mode != 3 && in_run) copy = false;
    in_run = b;
    if (copy) text[static_cast<std::size_t>(out++)] = c;
  }
  newlen = out;
  if (out < last) std::fill(text.begin() + out, text.end(), ' ');
}

void SETBLK(std::string& text) { std::fill(text.begin(), text.end(), ' '); }

std::string_view number_buffer() { return conv().buffer; }

int RDREAL(int& ival, float& rval, std::string_view text) {
  return rdreal_impl(ival, rval, text, library_profile().rdreal);
}

namespace {

// HEAD (at most 20 characters) right-justified in the number buffer, the
// memory of the last conversion cleared: the text as RDREAL reads it.
void keep_for_reading(std::string_view head) {
  Conversion& m = conv();
  m.kind = 0;
  m.len = 0;
  m.ival = kIntMark;
  m.rval = kRealMark;
  m.buffer.resize(kBufLen);
  char* const b = m.buffer.data();
  std::memset(b, ' ', kBufLen);
  char* const to = b + (kBufLen - head.size());
  for (std::size_t i = 0; i < head.size(); ++i) to[i] = head[i];
}

// RDREAL's checks before the edits: false for a text that is no number at
// once (nothing is kept of it then); else the text up to its last
// character that is not blank (HEAD) goes right-justified into the number
// buffer, and the memory of the last conversion is cleared.
bool rdreal_prepare(std::string_view text, int& first, std::string_view& head) {
  const int last = NBLAST(text);
  if (last == 0) return false;
  first = NBFRST(text);
  // The first minus sign and the first point; past LAST all is blank.
  head = text.substr(0, static_cast<std::size_t>(last));
  std::size_t minus = std::string_view::npos, point = std::string_view::npos;
  for (std::size_t i = 0; i < head.size() && (minus == std::string_view::npos || point == std::string_view::npos);
       ++i) {
    if (head[i] == '-' && minus == std::string_view::npos) minus = i;
    if (head[i] == '.' && point == std::string_view::npos) point = i;
  }
  // A text that ends with its first minus sign.
  if (minus != std::string_view::npos && static_cast<int>(minus) + 1 == last) return false;
  std::string_view used = text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
  if (used.size() == 1 && std::string_view("EeDdQq").find(used[0]) != std::string_view::npos) return false;
  if (used.size() == 2 && used[0] == '.' && std::string_view("EeDdQq").find(used[1]) != std::string_view::npos)
    return false;
  // A D exponent right after the point (and the lower-case q) is refused.
  if (point != std::string_view::npos &&
      (text.find(".D") != std::string_view::npos || text.find(".d") != std::string_view::npos ||
       text.find(".q") != std::string_view::npos))
    return false;
  if (last > kBufLen) return false;
  keep_for_reading(head);
  return true;
}

// RDREAL by the edits: the number buffer read as an integer, else as a
// real.  SINGLE: the text's part that is not blank is one character.
int rdreal_edits(int& ival, float& rval, bool single, RdrealVariant variant) {
  const Conversion& m = conv();
  int iv = 0;
  int st = plat::read_int(m.buffer, iv);
  if (st == 0) {
    ival = iv;
    rval = static_cast<float>(iv);
    return 1;
  }
  if (IOERR(st) != -101) {
    ERRNUM(st);
    WOE(0);
  }
  // The converter's rule: a single character that is not an integer is no number.
  if (variant == RdrealVariant::Revised && single) return 0;

  float rv = 0.0f;
  st = plat::read_real(m.buffer, rv);
  if (st == 0) {
    rval = rv;
    if (std::fabs(rv) < 2147483648.0f)
      ival = static_cast<int>(rv);
    else if (rv == -2147483648.0f)
      ival = std::numeric_limits<int>::min();
    return 2;
  }
  if (IOERR(st) != -101) {
    ERRNUM(st);
    WOE(0);
  }
  return 0;
}

// The items met most often, decided as the checks and edits decide them,
// for a text with no blank or NUL at either end (the scanners' items):
// a word that begins with a letter, with no point and not ending with its
// first minus sign (nor one of the exponent letters alone), is read by
// neither edit (a number begins with a sign, a digit or a point); an
// optional sign and one to nine digits are the integer they spell.  The
// number buffer is left as for any text read.  -1 for any other text.
int rdreal_shortcut(int& ival, float& rval, std::string_view text) {
  const std::size_t n = text.size();
  if (n == 0 || n > static_cast<std::size_t>(kBufLen) || blank(text[0]) || blank(text[n - 1])) return -1;
  const char c = text[0];
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    if (n == 1 && std::string_view("EeDdQq").find(c) != std::string_view::npos) return -1;
    std::size_t minus = std::string_view::npos;
    for (std::size_t i = 1; i < n; ++i) {
      if (text[i] == '.') return -1;
      if (text[i] == '-' && minus == std::string_view::npos) minus = i;
    }
    if (minus == n - 1) return -1;
    keep_for_reading(text);
    return 0;
  }
  const std::size_t from = (c == '+' || c == '-') ? 1 : 0;
  const std::size_t digits = n - from;
  if (digits < 1 || digits > 9) return -1;
  int v = 0;
  for (std::size_t i = from; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  keep_for_reading(text);
  ival = c == '-' ? -v : v;
  rval = static_cast<float>(ival);
  return 1;
}

}  // namespace

int rdreal_impl(int& ival, float& rval, std::string_view text, RdrealVariant variant) {
  ival = 0;
  rval = 0.0f;
  if (const int kind = rdreal_shortcut(ival, rval, text); kind >= 0) return kind;
  int first = 0;
  std::string_view head;
  if (!rdreal_prepare(text, first, head)) return 0;
  return rdreal_edits(ival, rval, first == static_cast<int>(head.size()), variant);
}

int exact_rdreal(int& ival, float& rval, std::string_view text, RdrealVariant variant) {
  ival = 0;
  rval = 0.0f;
  int first = 0;
  std::string_view head;
  if (!rdreal_prepare(text, first, head)) return 0;
  return rdreal_edits(ival, rval, first == static_cast<int>(head.size()), variant);
}

int ITOTXT(int ival) {
  Conversion& m = conv();
  if (m.kind == 1 && m.rval == kRealMark && m.ival == ival && ival != kIntMark) return m.len;
  m.buffer = plat::fmt_i(ival, kBufLen);
  int n = 0;
  SQZBLK(1, m.buffer, n);
  m.kind = 1;
  m.len = n;
  m.ival = ival;
  m.rval = kRealMark;
  return n;
}

int RTOTXT(float rval, int ndig, int maxw) {
  Conversion& m = conv();
  if (m.kind == 2 && m.ival == kIntMark && m.ndig == ndig && m.rval == rval && rval != kRealMark &&
      (maxw >= m.len || maxw == m.maxw))
    return m.len;

  int status = 0;
  long long w = (maxw > kBufLen || maxw <= 0) ? kBufLen : maxw;
  bool fixed = false;
  for (;;) {
    m.buffer = std::string(kBufLen, ' ');
    long long s = rval < 0.0f ? 2 : 1;  // the point, and the sign
    float a = std::fabs(rval);
    // Digits before the point, from log10 computed in double and rounded to
    // a float before truncation.  NaN and infinities count as one digit.
    float e = 0.0f;
    if (a > 1.0E-30f) e = static_cast<float>(std::log10(static_cast<double>(a)));
    long long ni = (std::isfinite(e) ? static_cast<long long>(e) : 0) + 1;

    long long nd = 0;
    bool expo = false;
    if (ndig < 0) {
      nd = -static_cast<long long>(ndig);
    } else {
      nd = ndig - ni;
      if (nd < 0) {
        if (ndig + 7 < ni)
          expo = true;
        else
          nd = 0;
      }
    }
    if (!expo) {
      if (ni + nd + s > w) {
        nd = w - ni - s;
        if (nd < 0)
          expo = true;
        else
          status = 1;
      }
      if (!expo) {
        m.buffer = plat::fmt_f(rval, kBufLen, static_cast<int>(nd));
        fixed = true;
        break;
      }
    }
    // Exponent form: one digit before the point.
    nd = ndig < 0 ? std::min(-static_cast<long long>(ndig), 5LL) : ndig;
    bool room = true;
    if (nd + s + 5 >= w) {
      nd = w - s - 5;
      if (nd <= 0) room = false;
    }
    if (room) {
      if (nd > 0) --nd;
      m.buffer = plat::fmt_e(rval, kBufLen, static_cast<int>(nd), 2, 1);
      break;
    }
    // No room in W: a lone "*", and one more try in the whole buffer.
    status = 1;
    m.buffer = "*" + std::string(kBufLen - 1, ' ');
    if (w < kBufLen) {
      w = kBufLen;
      continue;
    }
    break;
  }
  int n = 0;
  SQZBLK(1, m.buffer, n);
  // A value below 1 keeps its "0" before the point only when the text still fits.
  if (fixed && n > w) {
    std::size_t z = m.buffer[0] == '-' ? 1 : 0;
    if (m.buffer.compare(z, 2, "0.") == 0) {
      m.buffer.erase(z, 1);
      m.buffer += ' ';
      --n;
    }
  }
  m.kind = 2;
  m.len = n;
  m.ival = kIntMark;
  m.rval = rval;
  m.ndig = ndig;
  m.maxw = maxw;
  m.status = status;
  return n;
}

int NTOTXT(int kind, int ival, float rval, int ndig) {
  if (kind == 1) return ITOTXT(ival);
  if (kind == 2) return RTOTXT(rval, ndig, -1);
  WOE(0);
  return 0;
}

void NUMFLD(int kind, int ival, float rval, int ndig, std::string& text, bool blank_first, bool right, int& status) {
  status = 2;
  if (kind != 1 && kind != 2) return;
  status = 1;
  if (blank_first) SETBLK(text);
  int len = static_cast<int>(text.size());
  int n = kind == 1 ? ITOTXT(ival) : RTOTXT(rval, ndig, len);
  if (n <= len)
    status = 0;
  else
    n = len;
  const Conversion& m = conv();
  if (kind == 2 && m.status != 0) status = m.status;
  std::string_view shown = std::string_view(m.buffer).substr(0, static_cast<std::size_t>(n));
  text.replace(right ? static_cast<std::size_t>(len - n) : 0, shown.size(), shown);
  if (status == 0) return;
  // A real cut inside its digits after the point stays as it is.
  if (kind == 2 && shown.find('.') != std::string_view::npos) return;
  SETBLK(text);
  if (len >= 3)
    std::fill(text.begin() + 1, text.end() - 1, '*');
  else if (len >= 1)
    text.back() = '*';
}

void ITXFLD(int ival, std::string& text, bool blank_first, bool right, int& status) {
  NUMFLD(1, ival, 0.0f, 0, text, blank_first, right, status);
}

void RTXFLD(float rval, int ndig, std::string& text, bool blank_first, bool right, int& status) {
  NUMFLD(2, 0, rval, ndig, text, blank_first, right, status);
}

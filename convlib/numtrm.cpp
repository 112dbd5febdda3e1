// Number trimming.  The text is scanned from its right end; each number met
// loses its trailing zeros after the point and a zero exponent, and a comma
// after it moves left to follow it.  Only numbers written with a point are
// touched: the trailing zeros of a whole number are digits of its value.
#include "convlib/numtrm.hpp"

#include "lib/strings.hpp"
#include "platform/onebased.hpp"

namespace {

bool blank(char c) { return c == ' ' || c == '\0'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Whether a "." stands left of column K (1-based) before the nearest blank
// or comma, or column 1.
bool point_before(const std::string& t, int k) {
  for (int i = k - 1; i >= 1; --i) {
    char c = t[plat::at1(i)];
    if (blank(c) || c == ',') return false;
    if (c == '.') return true;
  }
  return false;
}

}  // namespace

void NUMTRM(bool keep, std::string& text, int& newlen) {
  auto at = [&](int k) -> char& { return text[plat::at1(k)]; };
  const int len = static_cast<int>(text.size());
  bool at_end = true;     // the scan stands in the trailing part of a number
  bool comma = false;     // a comma follows the number being trimmed
  bool exponent = false;  // its exponent was taken off, to be put back
  bool zero_exp = false;  // its exponent was all zeros and was dropped
  std::string saved;      // the exponent taken off
  int comma_at = 0;       // where the waiting comma stood
  int k = NBLEN(text);
  while (k >= 2) {
    // An exponent: "E" or "e", a sign and one to three digits.
    if (k > 3 && at_end && digit(at(k))) {
      int j = k - 1;
      while (j > k - 3 && digit(at(j))) --j;
      if (j - 1 > 1 && (at(j) == '+' || at(j) == '-') && (at(j - 1) == 'E' || at(j - 1) == 'e') &&
          point_before(text, j - 1)) {
        bool zeros = true;
        for (int i = j + 1; i <= k; ++i) zeros = zeros && at(i) == '0';
        if (zeros) {
          zero_exp = true;
        } else {
          exponent = true;
          saved = text.substr(static_cast<std::size_t>(j - 2), static_cast<std::size_t>(k - j + 2));
        }
        for (int i = j - 1; i <= k; ++i) at(i) = ' ';
        k = j - 2;
      }
    }
    // Trailing zeros after the point.
    bool dropped = false;
    if (at_end && k > 1 && at(k) == '0' && point_before(text, k)) {
      char prev = at(k - 1);
      dropped = prev == '0' || (!keep && (prev == '.' || exponent || zero_exp));
      if (dropped) at(k) = ' ';
    }
    if (!dropped) {
      if (blank(at(k))) {
        at_end = true;
        exponent = false;
      } else if (at(k) == ',') {
        // A comma still waiting for a number goes back where it stood.
        if (comma) at(comma_at) = ',';
        at_end = true;
        comma = true;
        comma_at = k;
        exponent = false;
        at(k) = ' ';
      }
    }
    if (!blank(at(k))) {
      // The last character kept of the number: put back what follows it.
      int p = k + 1;
      if (exponent)
        for (char c : saved)
          if (p <= len) at(p++) = c;
      if (comma && p <= len) at(p) = ',';
      at_end = comma = exponent = zero_exp = false;
    }
    --k;
  }
  if (comma) at(comma_at) = ',';  // column 1 is never trimmed
  newlen = NBLEN(text);
}

void NUMSQZ(bool keep, std::string& text, int& newlen) {
  NUMTRM(keep, text, newlen);
  SQZBLK(2, text, newlen);
}

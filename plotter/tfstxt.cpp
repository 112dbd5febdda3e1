// Start-time labels.
#include "plotter/tfstxt.hpp"

#include <cmath>

#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "plotter/pltrec.hpp"

namespace {

// The label and the position P (from 1) where the next piece goes; nothing
// is written past the 65th character.
struct Label {
  // Refers to the caller's string, which must already be kLabelLength long, since put_at
  // overwrites characters and never appends.
  std::string& text;
  int p = 1;

  void put_at(int at, std::string_view s) {
    for (std::size_t k = 0; k < s.size(); ++k) {
      const long long pos = static_cast<long long>(at) + static_cast<long long>(k);
      // P may run past the end of the label; the surplus is dropped here, and code that indexes
      // the text by P checks it first.
      if (pos > kLabelLength) return;
      text[plat::at1(static_cast<int>(pos))] = s[k];
    }
  }
  // VALUE in a field of WIDTH preset to zeros (or blanks), right-justified.
  void number_at(int at, int value, int width, bool zeros) {
    std::string field(static_cast<std::size_t>(width), zeros ? '0' : ' ');
    int status = 0;
    ITXFLD(value, field, !zeros, true, status);
    put_at(at, field);
  }
  bool blank() const { return NBLAST(text) == 0; }
};

const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

// One signed value and its unit text.
void value(Label& l, float x, std::string_view unit) {
  if (x == 0.0f) return;
  // In a label still blank, without date or time, the first value starts at column 3.
  if (l.blank()) l.p = 3;
  l.put_at(l.p, x < 0.0f ? "-" : "+");
  l.p += 2;
  const float a = std::fabs(x);
  std::string& t = l.text;
  // Trailing zeros (and blanks) of the mantissa become blanks, going back
  // from its last character.
  auto strip = [&](int from) {
    // Stops at the decimal point, so 2.000000 becomes "2." and not "2".
    for (int k = from; k >= l.p && k <= kLabelLength; --k) {
      char& c = t[plat::at1(k)];
      if (c != '0' && c != ' ') break;
      c = ' ';
    }
  };
  // Between these limits six decimals fit the field of 9; 0.5 comes out as " 0.500000" and is
  // stripped to " 0.5".
  if (a < 100.0f && a > 0.0001f) {
    l.put_at(l.p, plat::fmt_f(a, 9, 6));
    strip(l.p + 8 < kLabelLength ? l.p + 8 : kLabelLength);
  } else {
    l.put_at(l.p, plat::fmt_e(a, 11, 5, 2, 1));
    // The mantissa takes the first 7 of the 11 characters. Starting at its end spares the zeros of
    // the exponent, as in 1.00000E+02.
    strip(l.p + 6 < kLabelLength ? l.p + 6 : kLabelLength);
    if (l.p <= kLabelLength) {
      std::string rest = t.substr(plat::at1(l.p));
      int n = 0;
      SQZBLK(3, rest, n);
      rest.resize(static_cast<std::size_t>(n));
      // Padded back to its old length, so the label stays kLabelLength long.
      rest.resize(static_cast<std::size_t>(kLabelLength - l.p + 1), ' ');
      t.replace(plat::at1(l.p), rest.size(), rest);
    }
  }
  if (l.p <= kLabelLength && t[plat::at1(l.p)] == ' ') {
    // Closes the gap before a number shorter than its field; the blank added at the end keeps the
    // length.
    t.erase(plat::at1(l.p), 1);
    t.push_back(' ');
  }
  l.p = NBLAST(t) + 2;
  l.put_at(l.p, unit);
  // The unit's own trailing blank is counted, so it separates a following value.
  l.p += static_cast<int>(unit.size());
}

}  // namespace

void TFSTXT(std::string& lbl, int iund, const std::array<int, 7>& f, float corr, float pad) {
  lbl.assign(static_cast<std::size_t>(kLabelLength), ' ');
  Label l{lbl};
  const auto present = [&](int k) { return f[static_cast<std::size_t>(k)] != iund; };
  const auto get = [&](int k) { return f[static_cast<std::size_t>(k)]; };
  // 1900 also stands for "no year": a missing year, 0 and 1900 all leave the year out below, while
  // 90 becomes 1990 and prints as 90.
  long long y = present(0) ? get(0) : 1900;
  if (y < 1900) y += 1900;

  // A day of 0 or less counts as missing: there is no such day.
  if (present(1) && get(1) > 0) {
    int jday = get(1), month = 0, iday = 0;
    JDAYMD(jday, month, iday, static_cast<int>(y));
    l.number_at(1, iday, 2, false);
    l.put_at(3, month >= 1 && month <= 12 ? kMonths[plat::at1(month)] : "xxx");
    l.p = 6;
  }
  if (y != 1900) {
    l.number_at(l.p, static_cast<int>(y - 1900 > 2147483647LL ? 2147483647LL : y - 1900), 2, true);
    l.p += 2;
  }
  l.p += 1;

  if (present(2) || present(3) || present(4) || present(5) || present(6)) {
    l.put_at(l.p, "??:??:??");
    for (int k = 0; k < 3; ++k)
      if (present(2 + k)) l.number_at(l.p + 3 * k, get(2 + k), 2, true);
    l.p += 8;
  }
  const bool micro = present(6) && get(6) != 0;
  if (present(5) || micro) {
    if (present(5)) {
      l.put_at(l.p, ".");
      l.number_at(l.p + 1, get(5), 3, true);
    } else {
      l.put_at(l.p, ".???");
    }
    l.p += 4;
    if (micro) {
      l.number_at(l.p, get(6), 3, true);
      l.p += 3;
    }
    l.p += 1;
  }

  // The order matters: each call starts where the one before left P.
  value(l, corr, "sec. correction ");
  value(l, pad, "sec. pad ");
}

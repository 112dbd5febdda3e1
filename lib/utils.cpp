// Small utilities.
#include "lib/utils.hpp"

#include <cmath>

#include "lib/woe.hpp"
#include "platform/platform.hpp"

namespace {

// Days before the first of each month in a common year; JDAYMD accounts for the leap day itself.
constexpr int kMonthTable[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// N counts from 1 and the low byte of a word comes first, so position 6 is bits 8 to 15 of word 2.
// N must be at least 1, as 0 would make the shift negative.
char byte_of(const std::int32_t* ipack, int n) {
  std::uint32_t w = static_cast<std::uint32_t>(ipack[HWORD(n) - 1]);
  int b = n - HFIRST(HWORD(n));
  return static_cast<char>((w >> (8 * b)) & 0xffu);
}

void set_byte(std::int32_t* ipack, int n, char c) {
  std::uint32_t& w = reinterpret_cast<std::uint32_t&>(ipack[HWORD(n) - 1]);
  int b = n - HFIRST(HWORD(n));
  // Going through unsigned char keeps a byte of 0x80 or above from sign-extending over its higher
  // neighbours.
  w = (w & ~(0xffu << (8 * b))) | (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << (8 * b));
}

}  // namespace

void UCASE(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

void LCASE(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
}

void ENDRUN() { plat::stop(0, " "); }

float RCEIL(float x) {
  // Floats this large have no fraction, and casting NaN or an out-of-range value to int is
  // undefined.
  if (std::isnan(x) || std::fabs(x) >= 2147483648.0f) return x;
  // The cast drops the fraction toward zero, so only positive fractions need the step up: 2.1
  // gives 2, then 3, while -2.5 stays at -2.
  float t = static_cast<float>(static_cast<int>(x));
  if (t < x) t += 1.0f;
  return t;
}

float RFLOOR(float x) {
  if (std::isnan(x) || std::fabs(x) >= 2147483648.0f) return x;
  float t = static_cast<float>(static_cast<int>(x));
  if (t > x) t -= 1.0f;
  return t;
}

// A JDAY of zero or less asks for the day of year; a positive one is turned into MONTH and IDAY.
void JDAYMD(int& jday, int& month, int& iday, int iyear) {
  if (jday <= 0) {
    // The month indexes the table: outside 1..12 it would read past it.
    if (month < 1 || month > 12) WOE(0);
    jday = kMonthTable[month - 1] + iday;
    if (leap(iyear) && month > 2) jday += 1;
    return;
  }
  int j = jday;
  if (leap(iyear)) {
    if (jday == 60) {
      month = 2;
      iday = 29;
      return;
    }
    // Later days move back to the common-year table: day 61 of 1992 becomes 60, and 60 - 59 is 1
    // March.
    if (jday > 60) j = jday - 1;
  }
  // 13 stays when no table entry reaches J, which leaves December.
  int m = 13;
  for (int k = 2; k <= 12; ++k) {
    if (kMonthTable[k - 1] >= j) {
      m = k;
      break;
    }
  }
  month = m - 1;
  iday = j - kMonthTable[month - 1];
}

int HWORD(int n) { return (n - 1) / 4 + 1; }
int HFIRST(int w) { return 4 * (w - 1) + 1; }

char HGETC(const std::int32_t* ipack, int n) {
  if (n <= 0) return '?';
  return byte_of(ipack, n);
}

void HUNPK(int istart, int nchar, const std::int32_t* ipack, std::string& text) {
  // Both the request and the size of TEXT limit the copy; the remainder is blank.
  int m = std::min<int>(nchar, static_cast<int>(text.size()));
  std::string out(text.size(), ' ');
  for (int k = 0; k < m; ++k) out[static_cast<std::size_t>(k)] = HGETC(ipack, istart + k);
  text = out;
}

void HPACK(std::string_view text, int istart, int n, std::int32_t* ipack) {
  int m = std::min<int>(n, static_cast<int>(text.size()));
  if (istart < 1) WOE(0);
  for (int k = 0; k < m; ++k) set_byte(ipack, istart + k, text[static_cast<std::size_t>(k)]);
}

std::string ITOSTR(int ival, int len) {
  std::string digits = std::to_string(ival);
  std::string out(static_cast<std::size_t>(len), ' ');
  if (static_cast<int>(digits.size()) > len) {
    // The last column is kept for the overflow mark, so -123 in 3 columns gives "-1*".
    for (int k = 0; k < len - 1; ++k) out[static_cast<std::size_t>(k)] = digits[static_cast<std::size_t>(k)];
    if (len > 0) out[static_cast<std::size_t>(len - 1)] = '*';
    return out;
  }
  for (std::size_t k = 0; k < digits.size(); ++k) out[k] = digits[k];
  return out;
}

// The run stamp, built from the platform clock on the first call of a run
// and again on every call with code 0.
#include "lib/runstp.hpp"

#include <algorithm>

#include "lib/strings.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

namespace {

constexpr int kBuilt = -12345;
constexpr int kLength = 175;
// The program piece is cut so that the other pieces always fit.
constexpr int kProgramMax = 153;

struct Stamp {
  int built = 0;
  int b[5] = {};
  int e[5] = {};
  std::string text = std::string(kLength, ' ');
};

Stamp& stamp() { return plat::module_record<Stamp>(); }

// TEXT := VALUE, blank-padded or cut to TEXT's length.
void assign(std::string& text, std::string_view value) {
  const std::size_t n = text.size();
  text.assign(value.substr(0, std::min(n, value.size())));
  text.resize(n, ' ');
}

// The stamp's columns FIRST..175 := VALUE (blank-padded).
void put_from(Stamp& s, int first, std::string_view value) {
  std::string part(static_cast<std::size_t>(kLength - first + 1), ' ');
  assign(part, value);
  s.text.replace(static_cast<std::size_t>(first - 1), part.size(), part);
}

void build(Stamp& s, int icode, std::string_view program) {
  s.built = kBuilt;
  s.text.assign(kLength, ' ');
  if (icode == 0) put_from(s, 1, program.substr(0, std::min<std::size_t>(program.size(), kProgramMax)));
  s.b[0] = 1;
  s.e[0] = std::max(1, NBLAST(s.text));
  void (*writers[3])(std::string&) = {STPUSR, STPDAT, STPTIM};
  for (int k = 1; k <= 3; ++k) {
    s.b[k] = s.e[k - 1] + 1;
    std::string piece(static_cast<std::size_t>(kLength - s.b[k] + 1), ' ');
    writers[k - 1](piece);
    put_from(s, s.b[k], piece);
    s.e[k] = std::max(s.e[k - 1] + 1, NBLAST(s.text));
  }
  s.b[4] = s.e[3] + 1;
  put_from(s, s.b[4], "[]");
  s.e[4] = s.b[4] + 1;
}

std::string two_digits(int v) { return plat::fmt_i(v, 2, 2); }

}  // namespace

void RUNSTP(int icode, std::string& text) {
  Stamp& s = stamp();
  if (icode == 0) {
    build(s, 0, text);
    return;
  }
  if (s.built != kBuilt) build(s, icode, "");
  if (icode == 5) {
    put_from(s, s.b[4], text);
    s.e[4] = NBLAST(s.text);
  } else if (icode >= -5 && icode <= -1) {
    const int k = -icode - 1;
    const int len = std::max(0, s.e[k] - s.b[k] + 1);
    assign(text, std::string_view(s.text).substr(static_cast<std::size_t>(s.b[k] - 1), static_cast<std::size_t>(len)));
  }
}

void STPUSR(std::string& text) { assign(text, " "); }

void STPDAT(std::string& text) {
  static constexpr std::string_view kMonths = "janfebmaraprmayjunjulaugsepoctnovdec";
  const plat::DateTime t = plat::now();
  const std::string_view month =
      (t.month >= 1 && t.month <= 12) ? kMonths.substr(static_cast<std::size_t>(3 * (t.month - 1)), 3) : "???";
  // From the year 2000 on the two-digit field holds the year modulo 100.
  const int year = ((t.year - 1900) % 100 + 100) % 100;
  assign(text, two_digits(t.day) + std::string(month) + two_digits(year));
}

void STPTIM(std::string& text) {
  const plat::DateTime t = plat::now();
  assign(text, plat::fmt_i(t.hour, 3, 2) + ":" + two_digits(t.minute) + ":" + two_digits(t.second) + "." +
                   two_digits(t.hundredths));
}

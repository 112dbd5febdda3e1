// Start-time synchronisation.
#include "plotter/synctf.hpp"

#include <cmath>
#include <string>

#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

namespace {

std::string name20(const FilCom& fc, int i) {
  std::string s = fc.TSLBL[static_cast<std::size_t>(i)];
  s.resize(20, ' ');
  return s;
}

// The ending without synchronisation.
void no_sync(TrcCom& tc, int unit, int n, int& ref) {
  ref = -1;
  for (int i = 0; i < n; ++i) tc.TOFSET[static_cast<std::size_t>(i)] = 0.0f;
  plat::write_record(unit, "");
  plat::write_record(unit, "     No syncronization performed.");
}

bool leap(int year, int day) { return year == 0 ? day == 366 : year % 4 == 0; }

}  // namespace

void YRDAYS(const int* b, const int* s, int low, int high, int& r) {
  int top = high;
  if (high == 365) {
    r = b[1] < b[0] ? 2 : 1;
    const int k = r - 1;
    if (leap(b[k], s[k])) top = 366;
  }
  for (int k = 0; k < 2; ++k)
    if ((s[k] < low && s[k] != 0) || s[k] > top) WOE(0);
  const long long d = static_cast<long long>(b[0]) - b[1];
  if (d > 1 || d < -1) {
    r = -1;
    return;
  }
  int later;
  if (b[1] > b[0]) {
    r = 1;
    later = 2;
  } else {
    r = 2;
    later = 1;
  }
  if (s[later - 1] != low || s[r - 1] < top) r = -1;
}

void TFSRNG(int n, const int* big, const int* small, int low, int high, int& status) {
  int imin = 0, imax = 0;
  for (int j = 1; j < n; ++j) {
    if (big[imin] > big[j]) imin = j;
    if (big[imax] < big[j]) imax = j;
  }
  const long long d = static_cast<long long>(big[imax]) - big[imin];
  if (d > 1) {
    status = -1;
    return;
  }
  if (d == 0) return;
  for (int j = 0; j < n; ++j) {
    if (big[j] == big[imin]) continue;
    const int b[2] = {big[imin], big[j]};
    const int s[2] = {small[imin], small[j]};
    int r = 0;
    YRDAYS(b, s, low, high, r);
    if (r == -1) {
      status = -1;
      return;
    }
    if (r == 1) {
      status = imin + 1;
    } else if (r == 2) {
      status = j + 1;
    } else {
      WOE(0);
    }
  }
}

void SYNCTF(PlotContext& ctx, int n, float w, const StartTimes& st, int iund, int& ref) {
  if (n > kMaxTraces || n < 2) WOE(0);
  const RunOptions& opt = ctx.opt;
  TrcCom& tc = ctx.trccom;
  const int u = opt.MSGLUN;
  const auto field = [&](int i, int f) { return st.fields[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)]; };

  plat::write_record(u, "");
  plat::write_record(u, "     Uncorrected time of first sample:");
  plat::write_record(u, std::string(8, ' ') + "data file" + std::string(9, ' ') +
                            "     year   day    hour minute second millis  micros");
  for (int i = 0; i < n; ++i) {
    std::string rec = std::string(8, ' ') + name20(ctx.filcom, i);
    for (int f = 0; f < 7; ++f) rec += plat::fmt_i(field(i, f), 7);
    plat::write_record(u, rec);
  }

  std::array<int, kMaxTraces> year{}, day{}, hour{}, minute{};
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const auto def = [&](int f) { return field(i, f) == iund ? 0 : field(i, f); };
    year[k] = def(0);
    day[k] = def(1);
    hour[k] = def(2);
    minute[k] = def(3);
  }

  ref = 0;
  TFSRNG(n, year.data(), day.data(), 1, 365, ref);
  if (ref != -1) TFSRNG(n, day.data(), hour.data(), 0, 23, ref);
  if (ref != -1) TFSRNG(n, hour.data(), minute.data(), 0, 59, ref);
  if (ref == -1) {
    plat::write_record(u, "");
    plat::write_record(u, " *** Uncorrected times of first samples are too different to synchronize");
    plat::write_record(u, "     the time series. ***");
    no_sync(tc, u, n, ref);
    return;
  }

  plat::write_record(u, "");
  plat::write_record(u, "     Correcting times, in seconds: component      clock          kestr");
  plat::write_record(u, std::string(28, ' ') + "      sample lag    correction       tstart");
  bool ignored = false;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    plat::write_record(u, std::string(8, ' ') + name20(ctx.filcom, i) + plat::fmt_e(st.lag[k], 15, 5, 2, 1) +
                              plat::fmt_e(st.clock[k], 15, 5, 2, 1) + plat::fmt_e(st.tstart[k], 15, 5, 2, 1));
    if (st.clock[k] != 0.0f) ignored = true;
  }
  // The earliest minute of the run, counted from the hour so that starts on
  // both sides of a full hour compare.
  long long minmn = 12345;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const long long m = static_cast<long long>(hour[k]) * 60 + minute[k];
    if (m < minmn) minmn = m;
  }
  if (minmn < 0) minmn = 0;
  if (!opt.LCLKCR && ignored) plat::write_record(u, std::string(50, ' ') + "^-ignored");

  plat::write_record(u, "");
  plat::write_record(u, "     Synchronization:            Uncorrected     Corrected       TFS Plot");
  plat::write_record(u, std::string(32, ' ') + "  seconds         seconds        offset");
  std::array<double, kMaxTraces> unc{}, cor{};
  ref = 1;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const auto def = [&](int f) { return field(i, f) == iund ? 0 : field(i, f); };
    const double sec = def(4), milli = def(5), micro = def(6);
    unc[k] = static_cast<double>(static_cast<long long>(hour[k]) * 60 + minute[k] - minmn) * 60.0 + milli * 0.001 +
             micro * 0.000001 + sec;
    cor[k] = static_cast<double>(st.lag[k]) + static_cast<double>(st.tstart[k]) + unc[k];
    if (opt.LCLKCR) cor[k] += static_cast<double>(st.clock[k]);
    if (cor[static_cast<std::size_t>(ref - 1)] > cor[k]) ref = i + 1;
  }
  bool too_far = false, differ = false;
  const double c0 = cor[static_cast<std::size_t>(ref - 1)];
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    tc.TOFSET[k] = static_cast<float>(cor[k] - c0);
    plat::write_record(u, std::string(8, ' ') + name20(ctx.filcom, i) + plat::fmt_fd(unc[k], 15, 7) +
                              plat::fmt_fd(cor[k], 15, 7) + plat::fmt_f(tc.TOFSET[k], 15, 7));
    if (tc.TOFSET[k] >= w) too_far = true;
    if (std::fabs(cor[k] - c0) > 0.000001) differ = true;
  }
  if (too_far) {
    plat::write_record(u, "");
    plat::write_record(u, " *** Corrected times of first samples are too different to synchronize");
    plat::write_record(u, "     the time series. *** ");
    no_sync(tc, u, n, ref);
    return;
  }
  if (!differ) {
    ref = 0;
    plat::write_record(u, "        Corrected times of first samples match.");
    plat::write_record(u, "        No syncronization adjustments needed.");
    no_sync(tc, u, n, ref);
    ref = 0;
  }
}

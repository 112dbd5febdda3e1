// Start-time synchronisation.
#include "plotter/synctf.hpp"

#include <cmath>
#include <string>

#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"

namespace {

// Cuts or pads the label to exactly 20 characters, so the number columns of the tables line up
// whatever the label's length.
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

// Divisibility by 4 alone decides, so 92 and 1992 give the same answer. Year 0, which also stands
// for a missing year, passes as leap just when the day itself is 366.
bool leap(int year, int day) { return year == 0 ? day == 366 : year % 4 == 0; }

}  // namespace

void YRDAYS(const int* b, const int* s, int low, int high, int& r) {
  int top = high;
  // A HIGH of 365 marks the year and day pair, the one case where the upper limit depends on B.
  // The earlier year decides: 92 raises TOP to 366, so its day 365 no longer touches day 1 of 93.
  if (high == 365) {
    r = b[1] < b[0] ? 2 : 1;
    const int k = r - 1;
    if (leap(b[k], s[k])) top = 366;
  }
  // A value outside LOW to TOP ends the run through WOE. 0 passes even when LOW is 1, because
  // field_or_0 turns a missing field into 0.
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
  // The two touch only if the later one stands at LOW and the earlier one at TOP: day 365 of 91
  // with day 1 of 92 keeps R at 1, day 364 gives -1.
  if (s[plat::at1(later)] != low || s[plat::at1(r)] < top) r = -1;
}

// Finds the first trace with the smallest BIG, then tests every trace with a larger BIG against it
// through YRDAYS. N must be at least 1, and the caller presets STATUS.
void TFSRNG(int n, const int* big, const int* small, int low, int high, int& status) {
  int imin = 0, imax = 0;
  for (int j = 1; j < n; ++j) {
    if (big[imin] > big[j]) imin = j;
    if (big[imax] < big[j]) imax = j;
  }
  // Widened before subtracting, so values at opposite ends of the int range cannot overflow.
  const long long d = static_cast<long long>(big[imax]) - big[imin];
  if (d > 1) {
    status = -1;
    return;
  }
  // With one common BIG there is no boundary to test and SMALL is not read. SYNCTF hands the days,
  // then the hours, on as BIG in its next call.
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

namespace {

// Start-time field F (from 0) of trace K (from 0), 0 where it is IUND.
int field_or_0(const StartTimes& st, std::size_t k, int f, int iund) {
  const int v = st.fields[k][static_cast<std::size_t>(f)];
  return v == iund ? 0 : v;
}

// The whole units of each trace's start, 0 where missing.
struct StartUnits {
  // One array per unit, because TFSRNG takes each unit as a plain run of N ints.
  std::array<int, kMaxTraces> year{}, day{}, hour{}, minute{};
};

// The first table: the uncorrected start-time fields of the N traces.
void first_sample_table(int u, const FilCom& fc, int n, const StartTimes& st) {
  plat::write_record(u, "");
  plat::write_record(u, "     Uncorrected time of first sample:");
  plat::write_record(u, std::string(8, ' ') + "data file" + std::string(9, ' ') +
                            "     year   day    hour minute second millis  micros");
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    std::string rec = std::string(8, ' ') + name20(fc, i);
    // The raw fields are printed, so a missing one shows the undefined marker itself and not the 0
    // used in the arithmetic.
    for (int f = 0; f < 7; ++f) rec += plat::fmt_i(st.fields[k][static_cast<std::size_t>(f)], 7);
    plat::write_record(u, rec);
  }
}

// The second table: the corrections of the N traces, with a note when the
// clock corrections given are not applied (LCLKCR false).
void correction_table(int u, const FilCom& fc, int n, const StartTimes& st, bool lclkcr) {
  plat::write_record(u, "");
  plat::write_record(u, "     Correcting times, in seconds: component      clock          kestr");
  plat::write_record(u, std::string(28, ' ') + "      sample lag    correction       tstart");
  bool ignored = false;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    plat::write_record(u, std::string(8, ' ') + name20(fc, i) + plat::fmt_e(st.lag[k], 15, 5, 2, 1) +
                              plat::fmt_e(st.clock[k], 15, 5, 2, 1) + plat::fmt_e(st.tstart[k], 15, 5, 2, 1));
    if (st.clock[k] != 0.0f) ignored = true;
  }
  // The 50 blanks put the caret under the clock column, which takes characters 44 to 58 of each
  // row.
  if (!lclkcr && ignored) plat::write_record(u, std::string(50, ' ') + "^-ignored");
}

// The earliest minute of the run, counted from the hour so that starts on
// both sides of a full hour compare.
long long earliest_minute(int n, const StartUnits& su) {
  // The start value lies above any time of day: 23:59 counts as 1439 minutes.
  long long minmn = 12345;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const long long m = static_cast<long long>(su.hour[k]) * 60 + su.minute[k];
    if (m < minmn) minmn = m;
  }
  return minmn < 0 ? 0 : minmn;
}

// The third table: each trace's start in seconds from the earliest minute
// MINMN, uncorrected and corrected, and its offset TOFSET from the earliest
// corrected start, whose trace becomes REF.  TOO_FAR: an offset reaches the
// window W; DIFFER: the corrected starts are not all the same.
void sync_table(PlotContext& ctx, int n, float w, const StartTimes& st, int iund, const StartUnits& su, long long minmn,
                int& ref, bool& too_far, bool& differ) {
  const int u = ctx.opt.MSGLUN;
  TrcCom& tc = ctx.trccom;
  plat::write_record(u, "");
  plat::write_record(u, "     Synchronization:            Uncorrected     Corrected       TFS Plot");
  plat::write_record(u, std::string(32, ' ') + "  seconds         seconds        offset");
  std::array<double, kMaxTraces> unc{}, cor{};
  ref = 1;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const auto def = [&](int f) { return field_or_0(st, k, f, iund); };
    const double sec = def(4), milli = def(5), micro = def(6);
    // Starts at 10:59:50 and 11:00:10 have minutes 659 and 660, so with MINMN 659 they become 50
    // and 70 seconds. The day is not part of this sum; SYNCTF must have turned away differing
    // hours that are not neighbours.
    unc[k] = static_cast<double>(static_cast<long long>(su.hour[k]) * 60 + su.minute[k] - minmn) * 60.0 +
             milli * 0.001 + micro * 0.000001 + sec;
    cor[k] = static_cast<double>(st.lag[k]) + static_cast<double>(st.tstart[k]) + unc[k];
    if (ctx.opt.LCLKCR) cor[k] += static_cast<double>(st.clock[k]);
    // The strict comparison keeps the first of several equal starts as REF. REF never runs ahead
    // of I, so the entry it reads is already filled.
    if (cor[plat::at1(ref)] > cor[k]) ref = i + 1;
  }
  too_far = false;
  differ = false;
  // The offsets need the final REF, hence a second loop; every offset is then 0 or more.
  const double c0 = cor[plat::at1(ref)];
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    tc.TOFSET[k] = static_cast<float>(cor[k] - c0);
    plat::write_record(u, std::string(8, ' ') + name20(ctx.filcom, i) + plat::fmt_fd(unc[k], 15, 7) +
                              plat::fmt_fd(cor[k], 15, 7) + plat::fmt_f(tc.TOFSET[k], 15, 7));
    // An offset equal to W already counts as too far, and with W at 0 even the reference trace
    // does.
    if (tc.TOFSET[k] >= w) too_far = true;
    // Starts up to a microsecond apart count as the same, judged on the doubles before the
    // rounding to float.
    if (std::fabs(cor[k] - c0) > 0.000001) differ = true;
  }
}

}  // namespace

void SYNCTF(PlotContext& ctx, int n, float w, const StartTimes& st, int iund, int& ref) {
  // This must come before the tables, which index arrays of kMaxTraces entries by N.
  if (n > kMaxTraces || n < 2) WOE(0);
  TrcCom& tc = ctx.trccom;
  const int u = ctx.opt.MSGLUN;
  first_sample_table(u, ctx.filcom, n, st);

  StartUnits su;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const auto def = [&](int f) { return field_or_0(st, k, f, iund); };
    su.year[k] = def(0);
    su.day[k] = def(1);
    su.hour[k] = def(2);
    su.minute[k] = def(3);
  }
  // TFSRNG leaves REF alone when all values agree, so it needs a start value other than -1.
  ref = 0;
  TFSRNG(n, su.year.data(), su.day.data(), 1, 365, ref);
  // Each step runs only if the one before passed, since a later TFSRNG call could replace a -1 by
  // a trace number.
  if (ref != -1) TFSRNG(n, su.day.data(), su.hour.data(), 0, 23, ref);
  // Across midnight the day step passes, but hours 23 and 0 are 23 apart, so this step gives -1.
  if (ref != -1) TFSRNG(n, su.hour.data(), su.minute.data(), 0, 59, ref);
  if (ref == -1) {
    plat::write_record(u, "");
    plat::write_record(u, " *** Uncorrected times of first samples are too different to synchronize");
    plat::write_record(u, "     the time series. ***");
    no_sync(tc, u, n, ref);
    return;
  }

  correction_table(u, ctx.filcom, n, st, ctx.opt.LCLKCR);
  bool too_far = false, differ = false;
  sync_table(ctx, n, w, st, iund, su, earliest_minute(n, su), ref, too_far, differ);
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
    // no_sync has just set REF to -1; the 0 that tells matching starts from a failed
    // synchronisation has to be set after it.
    ref = 0;
  }
}

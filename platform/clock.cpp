// The clock, replaceable by the tests.
#include <ctime>

#include "platform/internal.hpp"
#include "platform/platform.hpp"

namespace plat {

using detail::st;

DateTime now() {
  // A clock that is set replaces the system time entirely; an empty function brings the system
  // time back.
  if (st().clock) return st().clock();
  timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm;
  ::localtime_r(&ts.tv_sec, &tm);
  DateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  // Cut, not rounded, so it stays within 0 to 99: 129999999 ns gives 12.
  d.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return d;
}

void set_clock(std::function<DateTime()> clock) { st().clock = std::move(clock); }

}  // namespace plat

// The time-series reader and the bell.
#include "converter/rdtser.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "converter/coltext.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"

using krm::col;

namespace {

// The input layout of the value lines: SKIP columns, then COUNT fields of
// WIDTH columns each with DECIMALS implied decimals.
struct Layout {
  // COUNT 0 is the mark for an unrecognised line, which makes RDTSER end the run.
  int skip = 0, count = 0, width = 0, decimals = 0;
};

// Columns count from 1. FIRST 7, STEP 10 and N 8 test columns 7, 17 and so on up to 77.
bool points_at(const std::string& line, int first, int step, int n) {
  for (int i = 0; i < n; ++i)
    if (col(line, first + i * step) != '.') return false;
  return true;
}

bool points_in(const std::string& line, std::initializer_list<int> where) {
  for (int c : where)
    if (col(line, c) != '.') return false;
  return true;
}

// The layout of the first value line, or count 0 when it is not recognised.
Layout recognise(const std::string& line, int s, int volume) {
  // The place of the point gives the decimals: column 7 of a 10-wide field, or column 4 of a
  // 7-wide one, leaves 3. The third pattern is the second moved right by one column.
  const bool p1 = points_at(line, 7, 10, 8), p2 = points_at(line, 4, 7, 10), p3 = points_at(line, 5, 7, 10);
  // A line that fits more than one pattern is refused, not guessed at.
  if (p1) return (!p2 && !p3) ? Layout{0, 8, 10, 3} : Layout{};
  if (p2) return !p3 ? Layout{0, 10, 7, 3} : Layout{};
  if (p3) return Layout{1, 10, 7, 3};
  // Style 7 is accepted without looking at the columns; 10 fields of 13 fill the 130-column line.
  if (s == 7) return Layout{0, 10, 13, 6};
  // The points alternate between the 4th and 6th column of the 8-wide fields, so even steps cannot
  // describe them.
  if (s == 6 && volume == 1)
    return points_in(line, {4, 14, 20, 30, 36, 46, 52, 62, 68, 78}) ? Layout{0, 10, 8, 0} : Layout{};
  if (s == 6 && volume == 2) {
    // The first field decides whether the points stand in the 5th or the 6th column; the other
    // nine must agree.
    const int k = col(line, 6) == '.' ? 6 : 5;
    return points_at(line, k, 8, 10) ? Layout{0, 10, 8, 0} : Layout{};
  }
  if (s == 4 && volume == 2) {
    // Six skipped columns and 10 fields of 7 end at column 76, so the letter stands right after
    // the last field.
    const char c = col(line, 77);
    return (col(line, 6) == 'S' && (c == 'A' || c == 'V' || c == 'D')) ? Layout{6, 10, 7, 0} : Layout{};
  }
  return Layout{};
}

// Field I (from 1) of LINE in LAYOUT, read as a Fortran F or E edit with
// the layout's implied decimals; false when it is no number.
bool field(const std::string& line, const Layout& lay, int i, float& v) {
  // With SKIP 1 and WIDTH 7, field 2 starts at column 9 and ends at column 15.
  const int a = lay.skip + (i - 1) * lay.width + 1;
  return plat::read_real(krm::cols(line, a, a + lay.width - 1), v, lay.decimals, true) == 0;
}

std::string e135(float v) { return plat::fmt_e(v, 13, 5); }

void say(int u, const std::string& t) { plat::write_record(u, t); }

// The read error at line N; STATUS, when the platform's read failed, gives
// its cause on standard error.
[[noreturn]] void read_error(int lunmsg, int n, int status = 0) {
  if (status != 0) plat::tell_cause(status);
  say(lunmsg, "");
  say(lunmsg, " *** Sorry!  Read error at line #" + plat::fmt_i(n, 8) + ". *** ");
  WOE(2);
  plat::stop(2, "Return code 2");  // not reached
}

// Writes N numbers of BUF taken at every STRIDE-th position, 8 to a record,
// each below 1.0E-9 in magnitude written as 0.
void write_numbers(int iout, std::span<float> buf, int n, int stride) {
  std::string rec;
  for (int i = 1; i <= n; ++i) {
    float& v = buf[plat::at1(i * stride)];
    if (std::fabs(v) < 1.0E-9f) v = 0.0f;
    rec += plat::fmt_e(v, 10, 4, 1, 1);
    if (i % 8 == 0 || i == n) {
      plat::write_record(iout, rec);
      rec.clear();
    }
  }
}

// Reads the next value line into LINE; at the end of the input the warning,
// IEND 2 and false.  A read error reports line NUMBER and ends the run.
bool read_value_line(const SeriesSetup& in, SeriesResult& out, std::string& line, int number) {
  const int st = plat::read_record(in.iunit, line);
  if (st < 0) {
    out.iend = 2;
    say(in.lunmsg, "");
    say(in.lunmsg, " *** Warning, abnormal end of input file. ***");
    return false;
  }
  if (st != 0) read_error(in.lunmsg, number, st);
  return true;
}

// The layout of the first value line LINE (input line NUMBER); a line that
// fits none, or more than one, ends the run.
Layout layout_of(const SeriesSetup& in, const std::string& line, int number) {
  const Layout lay = recognise(line, static_cast<int>(std::fabs(in.style)), in.volume);
  if (lay.count != 0) return lay;
  say(in.lunmsg, "");
  say(in.lunmsg, std::string(" *** Sorry! ") + "Cannot recognize the format of the time-series lines in the");
  say(in.lunmsg,
      std::string("     input file.  ") + "Trying to determine the format from line #" + plat::fmt_i(number, 8) + ".");
  say(in.lunmsg, "     Contents of the line =");
  say(in.lunmsg, " " + std::string(krm::trimmed(line)));
  say(in.lunmsg, "     Ending run. ***");
  WOE(-2);
  return lay;  // not reached: WOE(-2) ends the run
}

// One series on its way through the buffer: the numbers waiting to be
// written, the numbers handled, the intervals of pairs and the extremes.
struct Series {
  const SeriesSetup& in;
  SeriesResult& out;
  std::span<float> buf;
  int stride = 1;                                // 2 when pairs are written without their times
  int kept = 0;                                  // numbers waiting in the buffer
  int n = 0;                                     // numbers handled
  float prev = 0.0f;                             // the time of the pair being read
  float dt1 = 0.0f, dtmin = 0.0f, dtmax = 0.0f;  // first, smallest and largest interval
  int kmin = 0, kmax = 0;                        // the samples of the smallest and largest
  bool even = true;                              // the pairs are evenly spaced so far
  bool any = false;                              // a value has been taken
};

// Decodes the numbers FROM..TO of the value line LINE (input line NUMBER)
// into the buffer.
void decode_line(Series& s, const Layout& lay, const std::string& line, int number, int from, int to) {
  // A line that does not reach into the last field it holds (a blank line,
  // a line cut short) would be read as zeros.  The last line of a series
  // holds only the values left.
  if (NBLAST(line) < lay.skip + (to - from) * lay.width + 1) read_error(s.in.lunmsg, number);
  for (int i = from; i <= to; ++i) {
    float v = 0.0f;
    if (!field(line, lay, i - from + 1, v)) read_error(s.in.lunmsg, number);
    s.buf[plat::at1(i)] = v;
  }
}

// A later interval of pairs that are no longer evenly spaced: the warning
// when their times are discarded, else the smallest and largest interval.
void uneven_interval(Series& s, float interval) {
  const int k = s.n / 2;
  const int u = s.in.lunmsg;
  if (s.in.idisc != 0) {
    say(u, "");
    say(u, std::string(" *** Warning:  ") + "The input time series is *not* evenly sampled, *but* the");
    say(u, std::string("        time values are being discarded as though ") + "they were evenly spaced!");
    say(u, "        Interval between first two samples=" + e135(s.dt1) + ";");
    say(u, "        interval between" + plat::fmt_i(k, 8) + "-th sample and predecessor =" + e135(interval));
    say(u, "        ***");
    say(u, "");
    RNGBEL(5);
  } else if (interval > s.dtmax) {
    s.dtmax = interval;
    s.kmax = k;
  } else if (interval < s.dtmin) {
    s.dtmin = interval;
    s.kmin = k;
  }
}

// The time of a pair: its interval from the time before.
void take_time(Series& s, float time) {
  const float interval = time - s.prev;
  if (s.n == 2) {
    s.dt1 = s.dtmin = s.dtmax = interval;
    s.kmin = s.kmax = 1;
  } else if (s.n > 2) {
    if (std::fabs(interval - s.dt1) > std::fabs(s.dt1) * 1.0E-4f) s.even = false;
    if (!s.even) uneven_interval(s, interval);
  }
  s.prev = time;
}

// A value V at time T, scaled already: the first, last and extreme values.
void take_value(Series& s, float v, float t) {
  SeriesResult& o = s.out;
  if (!s.any) {
    s.any = true;
    o.first = o.vmin = o.vmax = v;
    o.tfirst = o.tmin = o.tmax = t;
  } else if (v > o.vmax) {
    o.vmax = v;
    o.tmax = t;
  } else if (v < o.vmin) {
    o.vmin = v;
    o.tmin = t;
  }
  o.last = v;
  o.tlast = t;
}

// Number I of the buffer: a time of a pair, or a value that is scaled.
void take_number(Series& s, int i) {
  float& x = s.buf[plat::at1(i)];
  float t;
  if (s.in.nper == 1) {
    t = s.in.dt * static_cast<float>(s.n);
  } else if (s.n % 2 == 0) {
    take_time(s, x);
    ++s.n;
    return;
  } else {
    t = s.prev;
  }
  x *= s.in.scale;
  take_value(s, x, t);
  ++s.n;
}

// Writes the whole records that the buffer's first TO numbers hold and
// moves the rest to its front.
void write_whole_records(Series& s, int to) {
  const int m = to / s.stride;
  if (m < 8) {
    s.kept = to;
    return;
  }
  const int whole = (m / 8) * 8;
  write_numbers(s.in.iout, s.buf, whole, s.stride);
  const int used = whole * s.stride;
  for (int i = used; i < to; ++i) s.buf[static_cast<std::size_t>(i - used)] = s.buf[static_cast<std::size_t>(i)];
  s.kept = to - used;
}

// The extremes, the first and last value, and for pairs their spacing.
void report(const Series& s) {
  const int u = s.in.lunmsg;
  const SeriesResult& o = s.out;
  const std::string in8(8, ' ');
  auto line = [&](const char* what, float v, float t) {
    say(u, in8 + what + plat::fmt_f(v, 10, 3) + " at" + plat::fmt_f(t, 7, 3) + " seconds.");
  };
  line("Maximum value=", o.vmax, o.tmax);
  line("Minimum value=", o.vmin, o.tmin);
  line("First value=  ", o.first, o.tfirst);
  line("Last value=   ", o.last, o.tlast);
  if (s.in.nper != 2) return;
  if (s.even) {
    say(u, in8 + "The input time series is evenly sampled even though samples");
    say(u, "           were provided as (x,y) pairs.");
  } else {
    say(u, in8 + "Minimum time interval =" + e135(s.dtmin) + " at the" + plat::fmt_i(s.kmin, 10) + "-th sample.");
    say(u, in8 + "Maximum time interval =" + e135(s.dtmax) + " at the" + plat::fmt_i(s.kmax, 10) + "-th sample.");
  }
}

}  // namespace

void SINKI(float /*seconds*/) {}

// Silent unless unit 6 is a terminal. Counts outside 1 to 9 are brought to the nearer limit.
void RNGBEL(int count) {
  if (!ISTERM(-12345, 6)) return;
  const int n = count < 1 ? 1 : count > 9 ? 9 : count;
  say(6, " >>>" + plat::fmt_i(n, 2) + " bells:");
  for (int i = 1; i <= n; ++i) {
    SINKI(0.4f);
    say(6, "+>>>\a" + plat::fmt_i(i, 2));
  }
  say(6, "+>>>" + plat::fmt_i(n, 2) + " bells.");
}

void RDTSER(const SeriesSetup& in, int& nline, SeriesResult& out, std::span<float> buf, std::string& line) {
  out = SeriesResult{};
  line.resize(130, ' ');
  // No value line at all: the series cannot be written whole.
  if (!read_value_line(in, out, line, nline + 1)) return;
  const Layout lay = layout_of(in, line, nline + 1);

  Series s{in, out, buf};
  s.stride = (in.nper == 2 && in.idisc == 1) ? 2 : 1;
  s.even = in.nper != 1;
  const int lines = (in.nvals - 1) / lay.count + 1;
  for (int l = 1; l <= lines; ++l) {
    const int from = s.kept + 1;
    const int to = std::min(s.kept + lay.count, in.nvals + s.kept - s.n);
    if (to > static_cast<int>(buf.size())) WOE(0);
    ++nline;
    if (l > 1 && !read_value_line(in, out, line, nline)) break;
    decode_line(s, lay, line, nline, from, to);
    for (int i = from; i <= to; ++i) take_number(s, i);
    write_whole_records(s, to);
  }
  if (s.kept > 0) write_numbers(in.iout, buf, s.kept / s.stride, s.stride);

  out.nhand = s.n / s.stride;
  out.dtuni = (s.even && in.idisc == 0) ? s.dt1 : 0.0f;
  report(s);
}

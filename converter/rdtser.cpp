// The time-series reader and the bell.
#include "converter/rdtser.hpp"

#include <cmath>
#include <string_view>

#include "converter/coltext.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

using krm::col;

namespace {

// The input layout of the value lines: SKIP columns, then COUNT fields of
// WIDTH columns each with DECIMALS implied decimals.
struct Layout {
  int skip = 0, count = 0, width = 0, decimals = 0;
};

struct Reader {
  float pause = 0.0f;  // SINKI's argument
};

Reader& rd() { return plat::module_record<Reader>(); }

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
  const bool p1 = points_at(line, 7, 10, 8), p2 = points_at(line, 4, 7, 10), p3 = points_at(line, 5, 7, 10);
  if (p1) return (!p2 && !p3) ? Layout{0, 8, 10, 3} : Layout{};
  if (p2) return !p3 ? Layout{0, 10, 7, 3} : Layout{};
  if (p3) return Layout{1, 10, 7, 3};
  if (s == 7) return Layout{0, 10, 13, 6};
  if (s == 6 && volume == 1)
    return points_in(line, {4, 14, 20, 30, 36, 46, 52, 62, 68, 78}) ? Layout{0, 10, 8, 0} : Layout{};
  if (s == 6 && volume == 2) {
    const int k = col(line, 6) == '.' ? 6 : 5;
    return points_at(line, k, 8, 10) ? Layout{0, 10, 8, 0} : Layout{};
  }
  if (s == 4 && volume == 2) {
    const char c = col(line, 77);
    return (col(line, 6) == 'S' && (c == 'A' || c == 'V' || c == 'D')) ? Layout{6, 10, 7, 0} : Layout{};
  }
  return Layout{};
}

// Field I (from 1) of LINE in LAYOUT, read as a Fortran F or E edit with
// the layout's implied decimals; false when it is no number.
bool field(const std::string& line, const Layout& lay, int i, float& v) {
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
void write_numbers(int iout, float* buf, int n, int stride) {
  std::string rec;
  for (int i = 1; i <= n; ++i) {
    float& v = buf[i * stride - 1];
    if (std::fabs(v) < 1.0E-9f) v = 0.0f;
    rec += plat::fmt_e(v, 10, 4, 1, 1);
    if (i % 8 == 0 || i == n) {
      plat::write_record(iout, rec);
      rec.clear();
    }
  }
}

}  // namespace

void SINKI(float seconds) { rd().pause = seconds; }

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

void RDTSER(int iunit, int iout, int lunmsg, int /*iecho*/, int& nline, float style, int volume, int nvals, float dt,
            int nper, int idisc, float scale, int& nhand, float& dtuni, int& iend, float& first, float& last,
            float& vmin, float& vmax, float& tfirst, float& tlast, float& tmin, float& tmax, int nbuf, float* buf,
            std::string& line) {
  const int stride = (nper == 2 && idisc == 1) ? 2 : 1;
  iend = 0;
  first = last = vmin = vmax = tfirst = tlast = tmin = tmax = 0.0f;
  nhand = 0;
  dtuni = 0.0f;
  line.resize(130, ' ');
  int st = plat::read_record(iunit, line);
  if (st < 0) {
    // No value line at all: the series cannot be written whole.
    iend = 2;
    say(lunmsg, "");
    say(lunmsg, " *** Warning, abnormal end of input file. ***");
    return;
  }
  if (st != 0) read_error(lunmsg, nline + 1, st);

  const Layout lay = recognise(line, static_cast<int>(std::fabs(style)), volume);
  if (lay.count == 0) {
    say(lunmsg, "");
    say(lunmsg, std::string(" *** Sorry! ") + "Cannot recognize the format of the time-series lines in the");
    say(lunmsg, std::string("     input file.  ") + "Trying to determine the format from line #" +
                    plat::fmt_i(nline + 1, 8) + ".");
    say(lunmsg, "     Contents of the line =");
    say(lunmsg, " " + std::string(krm::trimmed(line)));
    say(lunmsg, "     Ending run. ***");
    WOE(-2);
  }

  int kept = 0, n = 0;
  float prev = 0.0f, dt1 = 0.0f, dtmin = 0.0f, dtmax = 0.0f;
  int kmin = 0, kmax = 0;
  bool even = nper != 1;
  bool any = false;
  const int lines = (nvals - 1) / lay.count + 1;
  for (int l = 1; l <= lines; ++l) {
    const int from = kept + 1;
    int to = kept + lay.count;
    if (nvals + kept - n < to) to = nvals + kept - n;
    if (to > nbuf) WOE(0);
    ++nline;
    if (l > 1) {
      st = plat::read_record(iunit, line);
      if (st < 0) {
        iend = 2;
        say(lunmsg, "");
        say(lunmsg, " *** Warning, abnormal end of input file. ***");
        break;
      }
      if (st != 0) read_error(lunmsg, nline, st);
    }
    // A line that does not reach into the last field it holds (a blank line,
    // a line cut short) would be read as zeros.  The last line of a series
    // holds only the values left.
    if (NBLAST(line) < lay.skip + (to - from) * lay.width + 1) read_error(lunmsg, nline);
    for (int i = from; i <= to; ++i) {
      float v = 0.0f;
      if (!field(line, lay, i - from + 1, v)) read_error(lunmsg, nline);
      buf[i - 1] = v;
    }
    for (int i = from; i <= to; ++i) {
      float t;
      if (nper == 1) {
        t = dt * static_cast<float>(n);
      } else if (n % 2 == 0) {
        const float time = buf[i - 1];
        const float interval = time - prev;
        if (n == 2) {
          dt1 = dtmin = dtmax = interval;
          kmin = kmax = 1;
        } else if (n > 2) {
          if (std::fabs(interval - dt1) > std::fabs(dt1) * 1.0E-4f) even = false;
          if (!even) {
            const int k = n / 2;
            if (idisc != 0) {
              say(lunmsg, "");
              say(lunmsg, std::string(" *** Warning:  ") + "The input time series is *not* evenly sampled, *but* the");
              say(lunmsg, std::string("        time values are being discarded as though ") + "they were evenly spaced!");
              say(lunmsg, "        Interval between first two samples=" + e135(dt1) + ";");
              say(lunmsg, "        interval between" + plat::fmt_i(k, 8) + "-th sample and predecessor =" + e135(interval));
              say(lunmsg, "        ***");
              say(lunmsg, "");
              RNGBEL(5);
            } else if (interval > dtmax) {
              dtmax = interval;
              kmax = k;
            } else if (interval < dtmin) {
              dtmin = interval;
              kmin = k;
            }
          }
        }
        prev = time;
        ++n;
        continue;
      } else {
        t = prev;
      }
      buf[i - 1] *= scale;
      const float v = buf[i - 1];
      if (!any) {
        any = true;
        first = vmin = vmax = v;
        tfirst = tmin = tmax = t;
      } else if (v > vmax) {
        vmax = v;
        tmax = t;
      } else if (v < vmin) {
        vmin = v;
        tmin = t;
      }
      last = v;
      tlast = t;
      ++n;
    }
    const int m = to / stride;
    if (m >= 8) {
      const int out = (m / 8) * 8;
      write_numbers(iout, buf, out, stride);
      const int used = out * stride;
      for (int i = used; i < to; ++i) buf[i - used] = buf[i];
      kept = to - used;
    } else {
      kept = to;
    }
  }
  if (kept > 0) write_numbers(iout, buf, kept / stride, stride);

  nhand = n / stride;
  dtuni = (even && idisc == 0) ? dt1 : 0.0f;
  const std::string in8(8, ' ');
  auto report = [&](const char* what, float v, float t) {
    say(lunmsg, in8 + what + plat::fmt_f(v, 10, 3) + " at" + plat::fmt_f(t, 7, 3) + " seconds.");
  };
  report("Maximum value=", vmax, tmax);
  report("Minimum value=", vmin, tmin);
  report("First value=  ", first, tfirst);
  report("Last value=   ", last, tlast);
  if (nper == 2) {
    if (even) {
      say(lunmsg, in8 + "The input time series is evenly sampled even though samples");
      say(lunmsg, "           were provided as (x,y) pairs.");
    } else {
      say(lunmsg, in8 + "Minimum time interval =" + e135(dtmin) + " at the" + plat::fmt_i(kmin, 10) + "-th sample.");
      say(lunmsg, in8 + "Maximum time interval =" + e135(dtmax) + " at the" + plat::fmt_i(kmax, 10) + "-th sample.");
    }
  }
}

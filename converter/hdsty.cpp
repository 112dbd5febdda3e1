// Fixed-layout header readers (NEMB Tavon Brox and Lunn Dabro styles).
#include "converter/hdsty.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include "converter/coltext.hpp"
#include "converter/hdfield.hpp"
#include "converter/krmrec.hpp"
#include "converter/txthdr.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

namespace {

using krm::col;
using krm::cols;
using krm::cols_are;
using krm::holds;

void msg(int lunmsg, std::string_view text) { plat::write_record(lunmsg, text); }

// A whole fixed-column field as an integer or a real (a point optional);
// false when the field is no number.
bool field_int(std::string_view line, int a, int b, int& v) { return plat::read_int(cols(line, a, b), v, true) == 0; }
bool field_real(std::string_view line, int a, int b, float& v) {
  return plat::read_real(cols(line, a, b), v, 0, true) == 0;
}

// Both readers use the same dtype codes, so this table and unit_word must change together. Codes 0
// and -1, which stand for no known type, fall to the default.
const char* kind_word(int dtype) {
  switch (dtype) {
    case 1:
      return "acceleration";
    case 2:
      return "velocity";
    case 3:
      return "displacement";
    default:
      return "unknown";
  }
}

const char* unit_word(int dtype) {
  switch (dtype) {
    case 1:
      return "CM/SEC/SEC";
    case 2:
      return "CM/SEC";
    case 3:
      return "CM";
    default:
      return "";
  }
}

// TxtCom fields are padded with blanks to a fixed width. Cutting at NBLEN closes up the text that
// follows, so "S16E    " prints as "S16E".
std::string upto(std::string_view text) { return std::string(text.substr(0, static_cast<std::size_t>(NBLEN(text)))); }

// The orientation line and the date line that both summaries end with.
void orientation_line(const KrmContext& ctx, int lunmsg, int inull) {
  const HdrCom& h = ctx.hdr;
  const TxtCom& t = ctx.txt;
  if (h.IVERT != inull && h.IHORIZ != inull)
    msg(lunmsg, "        Transducer orientation = " + upto(t.COMPTX) + " (=> vertical=" + plat::fmt_i(h.IVERT, 3) +
                    "; horiz =" + plat::fmt_i(h.IHORIZ, 3) + ").");
  else
    msg(lunmsg, "        Transducer orientation =" + t.COMPTX);
}

void date_line(const KrmContext& ctx, int lunmsg, std::string_view lead) {
  const TxtCom& t = ctx.txt;
  msg(lunmsg, std::string(lead) + "EQ month =" + upto(t.MONTTX) + ", day=" + upto(t.DAYTX) +
                  ", year=" + upto(t.YEARTX) + ", time=" + upto(t.TIMETX) + ", time zone=" + upto(t.TZONTX));
}

// A fixed-layout reader at work: the run context whose records it fills,
// where it reports, and the input line count.
struct Reading {
  KrmContext& ctx;
  int lunmsg;
  std::string_view prog;
  const int& nlines;
};

// ------------------------------------------------------------ style 6

// What the style-6 header lines give beyond the header records.
struct Style6 {
  int state = 0;   // the form of the last line: its place in the header, negative for the volume-2 forms
  int nptcol = 0;  // the column of the number of points on the last line
  int year = 0, jday = 0, hour = 0, minute = 0, second = 0;
  float sps = 0.0f, corner = 0.0f;
  int rolloff = 0;
};

// " EARTHQUAKE OF " and the date: day, year, time, zone and month.
void style6_date(const Reading& r, const std::string& line) {
  TxtCom& t = r.ctx.txt;
  int p = krm::find_from(line, " ", 16);
  p = p == 0 ? static_cast<int>(line.size()) : p - 1;
  std::string month = cols(line, 16, p);
  const int m = p >= 16 ? MONTHN(month) : 0;
  if (m != 0 && col(line, p + 4) == ',' && col(line, p + 11) == '-') {
    krm::put_cols(t.DAYTX, 3, cols(line, p + 2, p + 3));
    krm::put_cols(t.YEARTX, 3, cols(line, p + 6, p + 9));
    krm::put_cols(t.TIMETX, 5, cols(line, p + 13, p + 16));
    krm::assign(t.TZONTX, cols(line, p + 18, p + 20) + " ");
    if (m >= 1 && m <= 12) {
      int st = 0;
      ITXFLD(m, t.MONTTX, true, true, st);
    }
  }
  if (NBLAST(t.MONTTX) == 0) NOINTP(r.lunmsg, r.prog, r.nlines, line, "date");
}

// The line of the year, the day of the year, the time and the component.
void style6_time(const Reading& r, Style6& s, const std::string& line) {
  HdrCom& h = r.ctx.hdr;
  TxtCom& t = r.ctx.txt;
  if (!field_int(line, 7, 10, s.year) || !field_int(line, 23, 25, s.jday) || !field_int(line, 32, 33, s.hour) ||
      !field_int(line, 42, 43, s.minute) || !field_int(line, 52, 53, s.second))
    krm::confused(r.lunmsg, r.prog, r.nlines);
  if (NBLAST(line) == 64) {
    h.IVERT = 0;
    h.IHORIZ = 0;
    krm::assign(t.COMPTX, "UP");
  } else {
    int status = 0;
    CMPORI(cols(line, 55, static_cast<int>(line.size())), h.IVERT, h.IHORIZ, t.COMPTX, status);
    if (status == 1) NOINTP(r.lunmsg, r.prog, r.nlines, line, "transducer orientation");
  }
}

// The filter line of volume 2: the rate, the Butterworth corner and
// roll-off, and the data type at its end.
void style6_filter(const Reading& r, Style6& s, const std::string& line, int& dtype) {
  HdrCom& h = r.ctx.hdr;
  if (!field_real(line, 14, 16, s.sps) || !field_real(line, 50, 54, s.corner) || !field_int(line, 62, 62, s.rolloff) ||
      !(s.sps > 0.0f) || !(s.corner > 0.0f) || s.corner > 10.0f || s.rolloff == 0)
    krm::confused(r.lunmsg, r.prog, r.nlines);
  h.FBANDS[0] = s.corner;
  h.FBANDS[1] = -static_cast<float>(s.rolloff);
  const int last = NBLAST(line);
  const std::string tail = cols(line, last - 2, last);
  if (tail == "=AC")
    dtype = 1;
  else if (tail == "=VL")
    dtype = 2;
  else if (tail == "=DP")
    dtype = 3;
}

// Header line NHDR: its form, and what it gives.  The Butterworth line of
// volume 2 does not count as a header line.
void style6_line(const Reading& r, Style6& s, const std::string& line, int& nhdr, int& dtype) {
  if (nhdr == 1) {
    krm::assign(r.ctx.txt.STANAM, cols(line, 1, 30));
    s.state = 1;
  } else if (holds(line, " DEGREE")) {
    s.state = 2;
  } else if (cols_are(line, 1, 15, " EARTHQUAKE OF ")) {
    s.state = 3;
    style6_date(r, line);
  } else if (cols_are(line, 1, 15, " BUTTERWORTH AT")) {
    --nhdr;
    s.state = -3;
  } else if (cols_are(line, 1, 8, " YEAR=19") && cols_are(line, 11, 22, " JULIAN DAY=") &&
             cols_are(line, 26, 31, " HOUR=") && cols_are(line, 34, 41, " MINUTE=") &&
             cols_are(line, 44, 51, " SECOND=") && cols_are(line, 54, 64, " COMPONENT=")) {
    s.state = 4;
    style6_time(r, s, line);
  } else if (cols_are(line, 1, 48, " DATA TYPE=IR, PROCESSING LEVEL= SCALE, UNEVENLY") &&
             cols_are(line, 49, 61, " SAMPLED DATA")) {
    s.state = 5;
  } else if (cols_are(line, 1, 13, " SAMPLES/SEC=") && cols_are(line, 17, 49, " FILTER TYPE=BUTTERWORTH  CORNER=")) {
    s.state = -5;
    style6_filter(r, s, line, dtype);
  } else if (cols_are(line, 1, 27, " NO OF (TIME,ACCEL) POINTS=") && holds(line, "UNITS=CM/SEC**2")) {
    s.state = 6;
    s.nptcol = 28;
  } else if (cols_are(line, 1, 14, " NO OF POINTS=") && cols_are(line, 21, 53, ", UNITS=CM/SEC**2, CM/SEC, AND CM")) {
    s.state = -6;
    s.nptcol = 15;
  }
}

// The summary of a style-6 header; for volume 2 the sampling interval DT
// from the rate.
void style6_summary(const Reading& r, const Style6& s, int volume, int inull, float rnull, int nsamp, float scale,
                    float& dt, int dtype) {
  const int u = r.lunmsg;
  const std::string count = plat::fmt_i(nsamp, 8);
  if (volume != 2) {
    msg(u, "        The input time series contains" + count + " samples of uncorrected");
    msg(u, "           acceleration given as time-acceleration pairs.");
    msg(u, "        Input units = cm/sec/sec; output units = cm/sec/sec; conversion");
    msg(u, "           factor =" + plat::fmt_f(scale, 8, 4) + ".");
  } else {
    msg(u, "        The input time series contains" + count + " samples of corrected,");
    msg(u, std::string("           evenly-sampled ") + kind_word(dtype) + ".  Units=" + unit_word(dtype));
    msg(u, "        Sampling rate =" + plat::fmt_g(s.sps, 13, 5) + " samples per second.");
    if (s.sps > 0.0f && s.sps != rnull) dt = 1.0f / s.sps;
  }
  msg(u, "        Station = " + r.ctx.txt.STANAM);
  if (volume == 2)
    msg(u, "        Butterworth filter corner =" + plat::fmt_f(s.corner, 6, 2) +
               ", roll-off parameter =" + plat::fmt_i(s.rolloff, 2));
  orientation_line(r.ctx, u, inull);
  date_line(r.ctx, u, "           ");
}

// A header whose date is in GMT: the numeric year, day of the year and time.
void style6_gmt(KrmContext& ctx, const Style6& s) {
  HdrCom& h = ctx.hdr;
  if (ctx.txt.TZONTX != "GMT ") return;
  if (s.year != 0) h.IYEAR = s.year;
  if (s.year != 0 && s.jday != 0) {
    h.JDAY = s.jday;
    h.IHOUR = s.hour;
    h.IMINUT = s.minute;
    h.ISECND = s.second;
  }
}

// ------------------------------------------------------------ style 4

// The first line: the station, the date and time, and the orientation.
void style4_first_line(const Reading& r, const std::string& line) {
  HdrCom& h = r.ctx.hdr;
  TxtCom& t = r.ctx.txt;
  krm::assign(t.STANAM, cols(line, 1, 30));
  const int p = krm::find_from(line, "/");
  if (p == 0 || krm::find_from(line, "/", p + 1) != p + 3) {
    NOINTP(r.lunmsg, r.prog, r.nlines, line, "EQ time and transducer orientation");
    return;
  }
  krm::assign(t.STANAM, cols(line, 1, p - 4));
  krm::assign(t.TZONTX, "tz?");
  krm::put_cols(t.MONTTX, 3, cols(line, p - 2, p - 1));
  krm::put_cols(t.DAYTX, 3, cols(line, p + 1, p + 2));
  krm::put_cols(t.YEARTX, 3, "19");
  krm::put_cols(t.YEARTX, 5, cols(line, p + 4, p + 5));
  krm::put_cols(t.TIMETX, 5, cols(line, p + 7, p + 10));
  const int last = NBLAST(line);
  const int from = p + 12 > last ? last : p + 12;
  int status = 0;
  CMPORI(cols(line, from, last), h.IVERT, h.IHORIZ, t.COMPTX, status);
  if (status == 1) NOINTP(r.lunmsg, r.prog, r.nlines, line, "transducer orientation");
}

// The transducer line: period, damping and the filter transitions.
void style4_transducer(const Reading& r, const std::string& line) {
  HdrCom& h = r.ctx.hdr;
  float lo = 0.0f, hi = 0.0f, lw = 0.0f, hw = 0.0f;
  if (!field_real(line, 15, 21, h.TPERIO) || !field_real(line, 37, 42, h.TDAMP) || !field_real(line, 50, 56, lo) ||
      !field_real(line, 64, 70, hi) || !field_real(line, 71, 74, lw) || !field_real(line, 75, 79, hw))
    krm::confused(r.lunmsg, r.prog, r.nlines);
  if (lo > 0.0f && hi > lo && lw > 0.0f && hw > 0.0f && lo >= lw) {
    h.FBANDS[0] = lo - lw;
    h.FBANDS[1] = lo;
    h.FBANDS[2] = hi;
    h.FBANDS[3] = hi + hw;
  }
}

[[noreturn]] void cannot_read(const Reading& r, const std::string& line, std::string_view item) {
  NOINTP(r.lunmsg, r.prog, r.nlines, line, item);
  WOE(-2);
  plat::stop(2, "Return code 2");  // not reached: WOE(-2) ends the run
}

// The data type at column Q of the points line, and the unit text that
// follows it there.
std::string_view style4_data_type(const Reading& r, const std::string& line, int q, int& dtype) {
  const std::string kind = cols(line, q, q + 3);
  if (kind == "A(T)") {
    dtype = 1;
    return " IN CM/SEC/SEC";
  }
  if (kind == "V(T)") {
    dtype = 2;
    return " IN CM/SEC";
  }
  if (kind == "D(T)") {
    dtype = 3;
    return " IN CM";
  }
  cannot_read(r, line, "data type");
}

// After the unit text, at column W of the points line: the divisor that
// gives the conversion factor, when one is given, and the sampling interval.
void style4_interval(const Reading& r, const std::string& line, int w, float& scale, float& dt) {
  int kbeg = 0, kend = 0, itype = 0, ival = 0;
  float rval = 0.0f;
  if (col(line, w) == '/') {
    int loc = w + 1;
    NXTOKN(line, loc, kbeg, kend, itype, ival, rval);
    const float div = itype == 1 ? static_cast<float>(ival) : rval;
    if ((itype == 1 || itype == 2) && div > 0.0f) {
      scale = 1.0f / div;
      w = loc;
    }
  }
  bool ok = cols_are(line, w, w + 3, " AT ");
  if (ok) {
    int loc = w + 4;
    NXTOKN(line, loc, kbeg, kend, itype, ival, rval);
    ok = itype == 2 && rval > 0.0f && rval < 1.0f;
  }
  if (!ok) cannot_read(r, line, "sampling interval");
  dt = rval;
}

// The points line, with "POINTS OF " at column K: the number of samples,
// the data type, the conversion factor and the sampling interval.
void style4_points(const Reading& r, const std::string& line, int k, int& nsamp, float& scale, float& dt, int& dtype) {
  int n = 0;
  float x = 0.0f;
  if (RDREAL(n, x, cols(line, 1, 5)) != 1 || n <= 0) cannot_read(r, line, "number of samples");
  nsamp = n;
  const int q = k + 10;
  const std::string_view units = style4_data_type(r, line, q, dtype);
  const int w = krm::find_from(line, units, q + 4);
  if (w == 0) cannot_read(r, line, "sampling interval");
  style4_interval(r, line, w + static_cast<int>(units.size()), scale, dt);
}

// The summary of a style-4 header.
void style4_summary(const Reading& r, int inull, int nsamp, float scale, float dt, int dtype, bool transducer) {
  const int u = r.lunmsg;
  const HdrCom& h = r.ctx.hdr;
  msg(u, "        The input time series contains" + plat::fmt_i(nsamp, 8) + " samples of corrected,");
  msg(u, std::string("           evenly-sampled ") + kind_word(dtype) + ".");
  msg(u, "        Conversion factor =" + plat::fmt_g(scale, 13, 5) + ", converts to " + unit_word(dtype) + ".");
  msg(u, "        Sampling interval =" + plat::fmt_g(dt, 13, 5) + " second.");
  msg(u, "        Station = " + r.ctx.txt.STANAM);
  if (transducer) {
    std::string bands = "        Filter transitions =";
    for (float b : h.FBANDS) bands += plat::fmt_g(b, 13, 5);
    msg(u, bands);
    msg(u, "        Transducer period & damping =" + plat::fmt_g(h.TPERIO, 13, 5) + plat::fmt_g(h.TDAMP, 13, 5));
  }
  orientation_line(r.ctx, u, inull);
  date_line(r.ctx, u, "        ");
}

}  // namespace

void HDSTY6(KrmContext& ctx, int lunin, int lunmsg, std::string_view prog, int volume, int inull, float rnull,
            std::string& line, int& nlines, int& iend, int& nsamp, float& scale, float& dt, int& dtype) {
  iend = 0;
  nsamp = 0;
  scale = 1.0f;
  dt = 0.0f;
  dtype = volume == 2 ? -1 : 0;

  const Reading r{ctx, lunmsg, prog, nlines};
  Style6 s;
  int nhdr = 0;
  while (nhdr < 6) {
    if (!read_header_line(lunin, lunmsg, line, nlines, iend)) return;
    UCASE(line);
    ++nhdr;
    if (nhdr == 1) msg(lunmsg, "        Input file format appears to be from NEMB (Tavon Brox style).");
    style6_line(r, s, line, nhdr, dtype);
    if (s.state == 0 || std::abs(s.state) != nhdr || (s.state < 0 && volume != 2)) krm::confused(lunmsg, prog, nlines);
  }

  int loc = s.nptcol, kbeg = 0, kend = 0, itype = 0, ival = 0;
  float rval = 0.0f;
  NXTOKN(line, loc, kbeg, kend, itype, ival, rval);
  if (itype != 1 || ival < 1) krm::cannot_pick_up(lunmsg, prog, nlines, line);
  nsamp = ival;

  style6_summary(r, s, volume, inull, rnull, nsamp, scale, dt, dtype);
  style6_gmt(ctx, s);
  if (dtype < 0) cannot_read(r, line, "type of data");
}

void HDSTY4(KrmContext& ctx, int lunin, int lunmsg, std::string_view prog, int inull, float rnull, std::string& line,
            int& nlines, int& iend, int& nsamp, float& scale, float& dt, int& dtype) {
  (void)rnull;
  iend = 0;
  nsamp = 0;
  scale = 1.0f;
  dt = 0.0f;
  dtype = 0;
  ctx.hdr.IVERT = inull;
  ctx.hdr.IHORIZ = inull;

  msg(lunmsg, "        Input file format appears to be from NEMB (Lunn Dabro style).");
  const Reading r{ctx, lunmsg, prog, nlines};
  int nhdr = 0;
  int state = 0;
  bool transducer = false;
  while (state != 4) {
    if (!read_header_line(lunin, lunmsg, line, nlines, iend)) return;
    UCASE(line);
    if (cols_are(line, 1, static_cast<int>(line.size()), "    3")) continue;
    ++nhdr;
    if (nhdr == 1) {
      state = 1;
      style4_first_line(r, line);
    } else if (holds(line, "INSTR PERIOD =")) {
      state = 2;
      transducer = true;
      style4_transducer(r, line);
    } else if (nhdr == 3) {
      bool dots = true;
      for (int c : {6, 14, 22, 30, 38, 46, 54, 65}) dots = dots && col(line, c) == '.';
      if (dots) state = 3;
    } else if (const int k = krm::find_from(line, "POINTS OF "); k > 0) {
      state = 4;
      style4_points(r, line, k, nsamp, scale, dt, dtype);
    }
    if (state <= 0) krm::confused(lunmsg, prog, nlines);
  }
  style4_summary(r, inull, nsamp, scale, dt, dtype, transducer);
}

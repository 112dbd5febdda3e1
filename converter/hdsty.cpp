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

}  // namespace

void HDSTY6(KrmContext& ctx, int lunin, int lunmsg, std::string_view prog, int volume, int inull, float rnull,
            std::string& line, int& nlines, int& iend, int& nsamp, float& scale, float& dt, int& dtype) {
  HdrCom& h = ctx.hdr;
  TxtCom& t = ctx.txt;
  iend = 0;
  nsamp = 0;
  scale = 1.0f;
  dt = 0.0f;
  dtype = volume == 2 ? -1 : 0;

  int nhdr = 0;
  int state = 0;
  int nptcol = 0;
  int year = 0, jday = 0, hour = 0, minute = 0, second = 0;
  float sps = 0.0f, corner = 0.0f;
  int rolloff = 0;

  while (nhdr < 6) {
    if (!read_header_line(lunin, lunmsg, line, nlines, iend)) return;
    UCASE(line);
    ++nhdr;
    if (nhdr == 1) msg(lunmsg, "        Input file format appears to be from NEMB (Tavon Brox style).");

    if (nhdr == 1) {
      krm::assign(t.STANAM, cols(line, 1, 30));
      state = 1;
    } else if (holds(line, " DEGREE")) {
      state = 2;
    } else if (cols_are(line, 1, 15, " EARTHQUAKE OF ")) {
      state = 3;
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
      if (NBLAST(t.MONTTX) == 0) NOINTP(lunmsg, prog, nlines, line, "date");
    } else if (cols_are(line, 1, 15, " BUTTERWORTH AT")) {
      --nhdr;
      state = -3;
    } else if (cols_are(line, 1, 8, " YEAR=19") && cols_are(line, 11, 22, " JULIAN DAY=") &&
               cols_are(line, 26, 31, " HOUR=") && cols_are(line, 34, 41, " MINUTE=") &&
               cols_are(line, 44, 51, " SECOND=") && cols_are(line, 54, 64, " COMPONENT=")) {
      state = 4;
      if (!field_int(line, 7, 10, year) || !field_int(line, 23, 25, jday) || !field_int(line, 32, 33, hour) ||
          !field_int(line, 42, 43, minute) || !field_int(line, 52, 53, second))
        krm::confused(lunmsg, prog, nlines);
      if (NBLAST(line) == 64) {
        h.IVERT = 0;
        h.IHORIZ = 0;
        krm::assign(t.COMPTX, "UP");
      } else {
        int status = 0;
        CMPORI(cols(line, 55, static_cast<int>(line.size())), h.IVERT, h.IHORIZ, t.COMPTX, status);
        if (status == 1) NOINTP(lunmsg, prog, nlines, line, "transducer orientation");
      }
    } else if (cols_are(line, 1, 48, " DATA TYPE=IR, PROCESSING LEVEL= SCALE, UNEVENLY") &&
               cols_are(line, 49, 61, " SAMPLED DATA")) {
      state = 5;
    } else if (cols_are(line, 1, 13, " SAMPLES/SEC=") && cols_are(line, 17, 49, " FILTER TYPE=BUTTERWORTH  CORNER=")) {
      state = -5;
      if (!field_real(line, 14, 16, sps) || !field_real(line, 50, 54, corner) || !field_int(line, 62, 62, rolloff) ||
          !(sps > 0.0f) || !(corner > 0.0f) || corner > 10.0f || rolloff == 0)
        krm::confused(lunmsg, prog, nlines);
      h.FBANDS[0] = corner;
      h.FBANDS[1] = -static_cast<float>(rolloff);
      const int last = NBLAST(line);
      const std::string tail = cols(line, last - 2, last);
      if (tail == "=AC")
        dtype = 1;
      else if (tail == "=VL")
        dtype = 2;
      else if (tail == "=DP")
        dtype = 3;
    } else if (cols_are(line, 1, 27, " NO OF (TIME,ACCEL) POINTS=") && holds(line, "UNITS=CM/SEC**2")) {
      state = 6;
      nptcol = 28;
    } else if (cols_are(line, 1, 14, " NO OF POINTS=") && cols_are(line, 21, 53, ", UNITS=CM/SEC**2, CM/SEC, AND CM")) {
      state = -6;
      nptcol = 15;
    }

    if (state == 0 || std::abs(state) != nhdr || (state < 0 && volume != 2)) krm::confused(lunmsg, prog, nlines);
  }

  int loc = nptcol, kbeg = 0, kend = 0, itype = 0, ival = 0;
  float rval = 0.0f;
  NXTOKN(line, loc, kbeg, kend, itype, ival, rval);
  if (itype != 1 || ival < 1) krm::cannot_pick_up(lunmsg, prog, nlines, line);
  nsamp = ival;

  const std::string count = plat::fmt_i(nsamp, 8);
  if (volume != 2) {
    msg(lunmsg, "        The input time series contains" + count + " samples of uncorrected");
    msg(lunmsg, "           acceleration given as time-acceleration pairs.");
    msg(lunmsg, "        Input units = cm/sec/sec; output units = cm/sec/sec; conversion");
    msg(lunmsg, "           factor =" + plat::fmt_f(scale, 8, 4) + ".");
  } else {
    msg(lunmsg, "        The input time series contains" + count + " samples of corrected,");
    msg(lunmsg, std::string("           evenly-sampled ") + kind_word(dtype) + ".  Units=" + unit_word(dtype));
    msg(lunmsg, "        Sampling rate =" + plat::fmt_g(sps, 13, 5) + " samples per second.");
    if (sps > 0.0f && sps != rnull) dt = 1.0f / sps;
  }
  msg(lunmsg, "        Station = " + t.STANAM);
  if (volume == 2)
    msg(lunmsg, "        Butterworth filter corner =" + plat::fmt_f(corner, 6, 2) +
                    ", roll-off parameter =" + plat::fmt_i(rolloff, 2));
  orientation_line(ctx, lunmsg, inull);
  date_line(ctx, lunmsg, "           ");

  if (t.TZONTX == "GMT ") {
    if (year != 0) h.IYEAR = year;
    if (year != 0 && jday != 0) {
      h.JDAY = jday;
      h.IHOUR = hour;
      h.IMINUT = minute;
      h.ISECND = second;
    }
  }

  if (dtype < 0) {
    NOINTP(lunmsg, prog, nlines, line, "type of data");
    WOE(-2);
  }
}

void HDSTY4(KrmContext& ctx, int lunin, int lunmsg, std::string_view prog, int inull, float rnull, std::string& line,
            int& nlines, int& iend, int& nsamp, float& scale, float& dt, int& dtype) {
  (void)rnull;
  HdrCom& h = ctx.hdr;
  TxtCom& t = ctx.txt;
  iend = 0;
  nsamp = 0;
  scale = 1.0f;
  dt = 0.0f;
  dtype = 0;
  h.IVERT = inull;
  h.IHORIZ = inull;

  msg(lunmsg, "        Input file format appears to be from NEMB (Lunn Dabro style).");
  int nhdr = 0;
  int state = 0;
  bool transducer = false;

  while (true) {
    if (!read_header_line(lunin, lunmsg, line, nlines, iend)) return;
    UCASE(line);
    if (cols_are(line, 1, static_cast<int>(line.size()), "    3")) continue;
    ++nhdr;

    if (nhdr == 1) {
      krm::assign(t.STANAM, cols(line, 1, 30));
      state = 1;
      const int p = krm::find_from(line, "/");
      if (p > 0 && krm::find_from(line, "/", p + 1) == p + 3) {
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
        if (status == 1) NOINTP(lunmsg, prog, nlines, line, "transducer orientation");
      } else {
        NOINTP(lunmsg, prog, nlines, line, "EQ time and transducer orientation");
      }
    } else if (holds(line, "INSTR PERIOD =")) {
      state = 2;
      transducer = true;
      float lo = 0.0f, hi = 0.0f, lw = 0.0f, hw = 0.0f;
      if (!field_real(line, 15, 21, h.TPERIO) || !field_real(line, 37, 42, h.TDAMP) || !field_real(line, 50, 56, lo) ||
          !field_real(line, 64, 70, hi) || !field_real(line, 71, 74, lw) || !field_real(line, 75, 79, hw))
        krm::confused(lunmsg, prog, nlines);
      if (lo > 0.0f && hi > lo && lw > 0.0f && hw > 0.0f && lo >= lw) {
        h.FBANDS[0] = lo - lw;
        h.FBANDS[1] = lo;
        h.FBANDS[2] = hi;
        h.FBANDS[3] = hi + hw;
      }
    } else if (nhdr == 3) {
      bool dots = true;
      for (int c : {6, 14, 22, 30, 38, 46, 54, 65}) dots = dots && col(line, c) == '.';
      if (dots) state = 3;
    } else if (const int k = krm::find_from(line, "POINTS OF "); k > 0) {
      state = 4;
      int n = 0;
      float r = 0.0f;
      if (RDREAL(n, r, cols(line, 1, 5)) != 1 || n <= 0) {
        NOINTP(lunmsg, prog, nlines, line, "number of samples");
        WOE(-2);
      }
      nsamp = n;
      const int q = k + 10;
      const std::string kind = cols(line, q, q + 3);
      std::string_view units;
      if (kind == "A(T)") {
        dtype = 1;
        units = " IN CM/SEC/SEC";
      } else if (kind == "V(T)") {
        dtype = 2;
        units = " IN CM/SEC";
      } else if (kind == "D(T)") {
        dtype = 3;
        units = " IN CM";
      } else {
        NOINTP(lunmsg, prog, nlines, line, "data type");
        WOE(-2);
      }
      int w = krm::find_from(line, units, q + 4);
      if (w == 0) {
        NOINTP(lunmsg, prog, nlines, line, "sampling interval");
        WOE(-2);
      }
      w += static_cast<int>(units.size());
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
      if (!ok) {
        NOINTP(lunmsg, prog, nlines, line, "sampling interval");
        WOE(-2);
      }
      dt = rval;
    }

    if (state <= 0) krm::confused(lunmsg, prog, nlines);
    if (state == 4) break;
  }

  msg(lunmsg, "        The input time series contains" + plat::fmt_i(nsamp, 8) + " samples of corrected,");
  msg(lunmsg, std::string("           evenly-sampled ") + kind_word(dtype) + ".");
  msg(lunmsg, "        Conversion factor =" + plat::fmt_g(scale, 13, 5) + ", converts to " + unit_word(dtype) + ".");
  msg(lunmsg, "        Sampling interval =" + plat::fmt_g(dt, 13, 5) + " second.");
  msg(lunmsg, "        Station = " + t.STANAM);
  if (transducer) {
    std::string bands = "        Filter transitions =";
    for (float b : h.FBANDS) bands += plat::fmt_g(b, 13, 5);
    msg(lunmsg, bands);
    msg(lunmsg, "        Transducer period & damping =" + plat::fmt_g(h.TPERIO, 13, 5) + plat::fmt_g(h.TDAMP, 13, 5));
  }
  orientation_line(ctx, lunmsg, inull);
  date_line(ctx, lunmsg, "        ");
}

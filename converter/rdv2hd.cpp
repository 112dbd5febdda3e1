// Volume-2 header and separating-line readers.
#include "converter/rdv2hd.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "converter/coltext.hpp"
#include "converter/hdfield.hpp"
#include "converter/krmrec.hpp"
#include "converter/txthdr.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"

namespace {

using krm::cols;
using krm::find_from;
using krm::holds;
using krm::starts;

void msg(int lunmsg, std::string_view text) { plat::write_record(lunmsg, text); }

// Thirteen columns with five significant digits: 0.01 prints as "  0.10000E-01", and 28 as "
// 28.000" with four blanks after it.
std::string g13(float v) { return plat::fmt_g(v, 13, 5); }

// The readers here use ival when itype is 1 (an integer such as 2000) and rval when it is 2 (a
// real such as .010). The two are not interchangeable: an interval written "1" has itype 1 and is
// not taken as a real. Itype 0 means that no token was left.
struct Token {
  int kbeg = 0, kend = 0, itype = 0, ival = 0;
  float rval = 0.0f;
  int next = 0;  // where the reading stopped
};

// The next token of TEXT from column FROM.
Token token_at(std::string_view text, int from) {
  Token t;
  // NXTOKN takes its starting column from this argument and moves it on, so FROM is copied in
  // first.
  t.next = from;
  NXTOKN(text, t.next, t.kbeg, t.kend, t.itype, t.ival, t.rval);
  return t;
}

// The first "n" occurrences of WORD in TEXT become blanks.
void blank_first(std::string& text, std::string_view word, int n = 1) {
  for (int i = 0; i < n; ++i) {
    const int k = find_from(text, word);
    if (k == 0) return;
    // Blanks of the same length keep the columns of the remaining text where they were.
    krm::put_cols(text, k, std::string(word.size(), ' '));
  }
}

// The filter line: the four band edges of the text after its wording.
void filter_bands(std::string_view line, float* fbands) {
  // With neither wording in the line, the whole line is read. "ACCELEROGRAM .1 .2 3.0" then spends
  // the first slot on the word, and the numbers land in slots 1 to 3.
  std::string text(line);
  for (std::string_view lead : {"BANDPASS FILTERED WITH RAMPS AT", "BAND-PASS FILTERED BETWEEN"})
    if (const int k = find_from(line, lead); k > 0)
      text = cols(line, k + static_cast<int>(lead.size()), static_cast<int>(line.size()));
  // Nothing follows the wording, so the bands keep the nulls that the caller put there.
  if (NBLAST(text) == 0) return;
  // With the separators gone, the band edges are the first four tokens. One AND goes: in ".10 AND
  // .20 CYC/SEC AND 23.0 - 25.0 HZ." the second AND stays, takes the third slot and moves 23.0 to
  // the fourth.
  blank_first(text, "AND");
  blank_first(text, "CYC/SEC");
  blank_first(text, "HZ.");
  blank_first(text, "-", 2);
  int loc = 1;
  for (int k = 0; k < 4; ++k) {
    Token t = token_at(text, loc);
    loc = t.next;
    // A token that is not a real still uses up its slot. The edges "1 - 2" are integers and leave
    // both of their slots null.
    if (t.itype == 2) fbands[k] = t.rval;
  }
}

// Whether LINE begins with LEAD and holds one of the unit texts after it.
bool peak_with_units(std::string_view line, std::string_view lead, std::string_view u1, std::string_view u2) {
  // The caller has already matched LEAD, so the search starts in the column after it, which is 20
  // for the 19 characters of "PEAK ACCELERATION =".
  const int from = static_cast<int>(lead.size()) + 1;
  return find_from(line, u1, from) > 0 || find_from(line, u2, from) > 0;
}

}  // namespace

// Works in three stages: it skips to the repeated volume-1 text, lets TXTHDR parse that text, then
// reads the block and hands its last line to RDSEPL. When the input ends in one of these stages it
// returns at once with IEND set, and RDSEPL is not called.
void RDV2HD(KrmContext& ctx, int lunin, int lunmsg, int iecho, std::string_view prog, int inull, float rnull,
            std::string& line, float& style, int& nlines, int& iend, int& nsamp, int& dtype, float& dt, float& scale) {
  HdrCom& h = ctx.hdr;
  TxtCom& t = ctx.txt;
  iend = 0;
  nsamp = 0;
  dtype = inull;
  dt = rnull;
  // The code below stores just what it finds, so these records must start empty. A UNITOK flag
  // left from another component would keep RDSEPL from complaining about unreadable units.
  h.EPIDST = rnull;
  for (float& b : h.FBANDS) b = rnull;
  for (bool& u : h.UNITOK) u = false;
  scale = 1.0f;
  std::string units(10, ' ');
  float magnitude = rnull;

  // The line handed in is tested before another is read, and the search reads at most 30 lines.
  for (int n = 0; n < 30 && !holds(line, "UNCORRECTED ACCELEROGRAM DATA"); ++n)
    if (!read_header_line(lunin, lunmsg, line, nlines, iend)) return;

  int volume = 2;
  // The volume-1 text may state g/10 and make TXTHDR set a conversion factor. That factor goes
  // into this local, so SCALE stays 1.0 for the corrected series.
  float factor = 1.0f;
  TXTHDR(ctx, lunin, lunmsg, iecho, prog, volume, inull, rnull, line, style, nlines, iend, nsamp, factor);
  if (iend != 0) return;
  // TXTHDR leaves 0 or the uncorrected record's count here. The null keeps RDSEPL from comparing
  // that count with the corrected one.
  nsamp = inull;

  bool ended = false;
  for (int j = 1; j <= 100 && !ended; ++j) {
    if (!read_header_line(lunin, lunmsg, line, nlines, iend)) return;
    if (j == 1 && starts(line, "ACCELEROGRAM ")) {
      filter_bands(line, h.FBANDS);
    } else if (j == 2 && holds(line, " POINTS OF ")) {
      const Token tk = token_at(line, 1);
      if (tk.itype == 1 && tk.ival > 0) nsamp = tk.ival;
    } else if (j == 3 && starts(line, "AT EQUALLY-SPACED INTERVALS OF")) {
      // Column 31 follows the 30 characters of the wording.
      const Token tk = token_at(line, 31);
      if (tk.itype == 2) dt = tk.rval;
    } else if (starts(line, "PEAK ACCELERATION =")) {
      if (peak_with_units(line, "PEAK ACCELERATION =", " CM/SEC/SEC", " CMS/SEC/SEC")) {
        h.UNITOK[0] = true;
        // Stays in UNITS if the last header line shows no unit text that RDSEPL accepts.
        krm::assign(units, "CM/SEC/SEC");
      }
    } else if (starts(line, "PEAK   VELOCITY   =")) {
      if (peak_with_units(line, "PEAK   VELOCITY   =", " CM/SEC", " CMS/SEC")) h.UNITOK[1] = true;
    } else if (starts(line, "PEAK DISPLACEMENT =")) {
      if (peak_with_units(line, "PEAK DISPLACEMENT =", " CM", " CMS")) h.UNITOK[2] = true;
    } else if (starts(line, "MAGNITUDE =")) {
      const Token mag = token_at(line, 12);
      if (mag.itype == 2) {
        magnitude = mag.rval;
        // Slot 9 goes with a magnitude whose type the line does not name.
        h.MAGSLT = 9;
      }
      // The search for the distance starts after the magnitude. Without a magnitude token there is
      // no end column to go by, so it starts in column 12.
      const int from = mag.itype == 0 ? 12 : mag.kend + 1;
      if (const int k = find_from(line, "EPICENTRAL DISTANCE =", from); k > 0) {
        // The wording is 21 characters long. The distance is kept twice, as a number and as the
        // text written in the line.
        const Token d = token_at(line, k + 21);
        if (d.itype == 2) {
          h.EPIDST = d.rval;
          krm::assign(t.DISTTX, cols(line, d.kbeg, d.kend));
        }
      }
    } else if (j >= 12 && holds(line, "POINTS OF ")) {
      ended = true;
    }
  }
  if (!ended) {
    msg(lunmsg, "");
    msg(lunmsg, " *** Sorry! But " + std::string(prog) + " cannot distinguish end of header lines from");
    msg(lunmsg, "     the beginning of the time-series values.");
    msg(lunmsg, "     Ending run. ***");
    // Reached when 100 block lines have gone by without a closing line.
    WOE(-2);
  }

  const std::string lead(11, ' ');
  if (dt != rnull) msg(lunmsg, lead + "Sampling interval =" + g13(dt));
  if (magnitude != rnull) {
    msg(lunmsg, lead + "Magnitude =" + g13(magnitude) + "  (magnitude type was not indicated)");
    // Stored here and not in the loop, so a magnitude from the text header survives when the block
    // gives none.
    h.EQMAG = magnitude;
  }
  if (h.EPIDST != rnull) msg(lunmsg, lead + "Epicentral distance =" + g13(h.EPIDST));
  if (NBLAST(units) > 0) msg(lunmsg, lead + "Units = " + std::string(krm::trimmed(units)));
  // Slots 0 and 1 are the low cut, 2 and 3 the high cut. One edge alone describes no transition,
  // so a half-filled pair is set to null and not reported.
  for (int k : {0, 2}) {
    if (h.FBANDS[k] == rnull || h.FBANDS[k + 1] == rnull) {
      h.FBANDS[k] = rnull;
      h.FBANDS[k + 1] = rnull;
    } else {
      msg(lunmsg, lead + (k == 0 ? "Low cut filter transition = " : "High cut filter transition= ") + g13(h.FBANDS[k]) +
                      " to" + g13(h.FBANDS[k + 1]));
    }
  }
  // The rows of integers and reals inside the block match no branch of the loop and are passed
  // over, hence "(none)" twice.
  msg(lunmsg, "        Info retrieved from input integer header lines:");
  msg(lunmsg, lead + "(none)");
  msg(lunmsg, "        Info retrieved from input real header lines:");
  msg(lunmsg, lead + "(none)");

  RDSEPL(ctx, "last", lunmsg, prog, nlines, line, units, inull, rnull, nsamp, dtype, dt);
}

void RDSEPL(KrmContext& ctx, std::string_view mode, int lunmsg, std::string_view prog, int nlines,
            std::string_view line, std::string& units, int inull, float rnull, int& nsamp, int& dtype, float& dt) {
  (void)inull;
  HdrCom& h = ctx.hdr;
  const int k = find_from(line, " POINTS OF ");
  if (k == 0) {
    // The header block ends at any line that holds "POINTS OF ", but only
    // " POINTS OF " begins its last line.
    tell_input(nlines, std::string(mode == "last" ? "the header's last line" : "a separating line") +
                           " needs a blank before \"POINTS OF\"");
    WOE(0);
  }
  msg(lunmsg, "        Reading the " + std::string(mode == "last" ? "last header" : "time-series separating") +
                  " line.  Info retrieved:");
  const std::string lead(11, ' ');

  const Token count = token_at(line, 1);
  if (count.itype == 1 && count.ival > 0) {
    msg(lunmsg, lead + "Number of Samples =" + plat::fmt_i(count.ival, 8));
    // An unset count takes this line's value first, so the comparison below reports real
    // disagreements: 2500 against 2000 gives the message and leaves 2000.
    if (nsamp <= 0) nsamp = count.ival;
    if (nsamp != count.ival) {
      msg(lunmsg, "");
      msg(lunmsg, " *** Sorry! But " + std::string(prog) + " picked up two different values for the number of");
      msg(lunmsg, "     time-series values:" + plat::fmt_i(nsamp, 8) + " and" + plat::fmt_i(count.ival, 8) +
                      ".  Using" + plat::fmt_i(count.ival, 8));
      msg(lunmsg, "");
      nsamp = count.ival;
    }
  }
  // A line without a readable count is accepted as long as a count came in from before.
  if (nsamp <= 0) {
    NOINTP(lunmsg, prog, nlines, line, "number of samples");
    WOE(-2);
  }

  // " POINTS OF " has 11 characters, so P is where the kind begins. In " 2000 POINTS OF VEL" K is
  // 6 and P is 17. Three letters are compared, which lets ACC and ACCEL both pass.
  const int p = k + 11;
  const std::string kind = cols(line, p, p + 2);
  std::string_view ustr;
  std::string_view name;
  if (kind == "ACC") {
    dtype = 1;
    ustr = "CM/SEC/SEC";
    name = "acceleration";
  } else if (kind == "VEL") {
    dtype = 2;
    ustr = "CM/SEC";
    name = "velocity";
  } else if (kind == "DIS") {
    dtype = 3;
    ustr = "CM";
    name = "displacement";
  } else {
    NOINTP(lunmsg, prog, nlines, line, "type of data");
    WOE(-2);
  }
  // The unit text runs from the unit string to the end of the line; a ")"
  // or "-" right after the string closes it.
  std::string utext;
  bool closed = false;
  if (const int u = find_from(line, ustr, p); u > 0) {
    utext = cols(line, u, static_cast<int>(line.size()));
    const std::size_t after = ustr.size();
    // For "CM)" AFTER is 2 and the bracket becomes a blank, which closes the unit. "CM/SECS" has
    // an S in that place and stays open: it is still reported as text but not accepted as a unit.
    if (after < utext.size() && (utext[after] == ')' || utext[after] == '-')) utext[after] = ' ';
    closed = after >= utext.size() || utext[after] == ' ';
    if (closed) h.UNITOK[plat::at1(dtype)] = true;
  }
  msg(lunmsg, lead + "Time series =" + std::string(name) + ", units =" + utext.substr(0, NBLEN(utext)) +
                  (utext.empty() ? " " : ""));
  // An unclosed or absent unit is tolerated when UNITOK is already set for this kind, by a peak
  // line or by an earlier line of the same component.
  if (closed && NBLAST(utext) > 0)
    krm::assign(units, ustr);
  else if (!h.UNITOK[plat::at1(dtype)])
    NOINTP(lunmsg, prog, nlines, line, "units");

  if (const int s = find_from(line, " DATA EQUALLY SPACED AT"); s > 0) {
    // The wording is 23 characters long, its leading blank included.
    const Token tk = token_at(line, s + 23);
    if (tk.itype == 2 && tk.rval > 0.0f) {
      // Null, zero, negative and tiny values such as 1E-21 count as unset and take this line's
      // interval. After that, a difference of up to 1E-4 passes as agreement and leaves DT as it
      // came in.
      if (dt == rnull || !(dt > 1.0E-20f)) dt = tk.rval;
      if (std::fabs(dt - tk.rval) > 1.0E-4f) {
        msg(lunmsg, "");
        msg(lunmsg, " *** Sorry! But " + std::string(prog) + " picked up two different values for the sampling");
        msg(lunmsg, "     interval:" + g13(dt) + " and" + g13(tk.rval) + ".  Using" + g13(tk.rval));
        msg(lunmsg, "");
        dt = tk.rval;
      } else {
        msg(lunmsg, lead + "Sampling interval =" + g13(dt));
      }
    }
  }
  // A line without a usable interval is accepted when a positive one came in.
  if (dt == rnull || !(dt > 0.0f)) {
    NOINTP(lunmsg, prog, nlines, line, "sampling interval");
    WOE(-2);
  }
}

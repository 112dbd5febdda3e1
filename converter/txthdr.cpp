// The free-text header parser.
#include "converter/txthdr.hpp"

#include <cmath>

#include "converter/coltext.hpp"
#include "converter/hdfield.hpp"
#include "converter/krmrec.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"

using krm::col;
using krm::cols;
using krm::cols_are;
using krm::find_from;
using krm::holds;
using krm::put_cols;
using krm::starts;
using krm::trimmed;

// One text shared by the two messages that turn a file down, so both name the same layouts. The
// view refers to a string literal and stays valid.
std::string_view krm::layouts_read() {
  return "the layouts KRM (18apr95) reads, with their units: CIT/EERL, USC and CSMIP (CDMG) volume 1 in g/10 and "
         "volume 2 in cm/sec/sec, cm/sec, cm; NEMB style 4 volume 2 in cm/sec/sec, cm/sec, cm; NEMB style 5 "
         "volume 1 in g/10; NEMB style 6 volume 1 in cm/sec**2 and volume 2 in cm/sec**2, cm/sec, cm; "
         "NEMB/PELX digitizer volume 1 in g/10";
}

// NLINE is the line's number in the input file, not its place within the header.
void krm::confused(int lunmsg, std::string_view prog, int nline) {
  tell_input(0, "line " + std::to_string(nline) + " does not fit the layout that its first lines show; " +
                    std::string(layouts_read()));
  plat::write_record(lunmsg, "");
  plat::write_record(lunmsg, " *** Sorry, but " + std::string(prog) + " cannot interpret the input file format.");
  plat::write_record(lunmsg, "     Confused at line #" + plat::fmt_i(nline, 8) + ".  Ending run. ***");
  plat::write_record(lunmsg, "");
  WOE(-2);
  plat::stop(2, "Return code 2");  // not reached: WOE(-2) ends the run
}

// The caller goes on to store the count after this call, so the function must not return.
void krm::cannot_pick_up(int lunmsg, std::string_view prog, int nline, std::string_view line) {
  plat::write_record(lunmsg, "");
  plat::write_record(lunmsg,
                     " *** Sorry! But " + std::string(prog) + " cannot pick up the number of time-series values");
  plat::write_record(lunmsg, "     from line #" + plat::fmt_i(nline, 8) + ".  Contents of line=");
  plat::write_record(lunmsg, " " + std::string(trimmed(line)));
  plat::write_record(lunmsg, "     ***.");
  WOE(-2);
  plat::stop(2, "Return code 2");  // not reached: WOE(-2) ends the run
}

namespace {

struct Parser {
  // Set again at the start of each TXTHDR call.
  int index = 0;         // the current line's number within the header
  // Outlives the call, so the second and later headers of a run do not repeat these guesses.
  bool refined = false;  // the uncertain refinements are made on the first header only
};

Parser& ps() { return plat::module_record<Parser>(); }

// The header line being parsed: where it stands and what it reports with,
// and the run context whose records it fills.
struct Ctx {
  // A reference, so the line parsers write straight into the run's records. TXTHDR builds a new
  // Ctx for each line because the line number moves on.
  KrmContext& rec;
  int lunmsg, nline, inull;
  float rnull;
  std::string_view prog;
};

void say(int lunmsg, const std::string& text) { plat::write_record(lunmsg, text); }

bool blank(std::string_view t) { return NBLAST(t) == 0; }

// The field's text up to its last nonblank, one blank for a blank field.
std::string shown(std::string_view t) { return std::string(t.substr(0, static_cast<std::size_t>(NBLEN(t)))); }

// The sign marks a style that is only guessed. Its size names the layout, so -2 and 2 are parsed
// alike.
int style_k(float style) { return static_cast<int>(std::fabs(style)); }

// N right-justified in FIELD, which is blanked first.
void right_field(int n, std::string& field) {
  int status;
  ITXFLD(n, field, true, true, status);
}

// Columns A.. of FIELD := VALUE.
void into(std::string& field, int a, std::string_view value) { put_cols(field, a, value); }

// "19", or "20" for a two-digit year below 30.
std::string century(std::string_view two) {
  int iv = 0;
  float rv = 0.0f;
  // "05" gives "20" and "71" gives "19". Text that is no integer also gives "19".
  return (RDREAL(iv, rv, two) == 1 && iv >= 0 && iv < 30) ? "20" : "19";
}

[[noreturn]] void confused(const Ctx& c) { krm::confused(c.lunmsg, c.prog, c.nline); }

// The first header line: the volume text, then the style refinement.
void first_line(const Ctx& c, const std::string& line, float& style, bool first_header) {
  // The searched text is also the tail of "UNCORRECTED ACCELEROGRAM DATA", so P is 3 when that
  // wording starts in column 1. A line that has just the shorter wording ends the run.
  const int p = find_from(line, "CORRECTED ACCELEROGRAM DATA");
  if (p == 0 || !holds(line, "UNCORRECTED ACCELEROGRAM DATA")) confused(c);
  auto after = [&](std::string_view w) { return find_from(line, w) > p; };
  // The order matters, since a later match replaces an earlier one. "UNCORRECTED ..." in column 1
  // first gives the guess -3, and " CDMG " further right makes it a firm 3. The names count only
  // to the right of P. The CDMG test also applies to later headers, while the two below it apply
  // to the first.
  if (p == 3 && cols_are(line, 1, 2, "UN") && first_header) style = -3.0f;
  if (after(" CDMG ")) style = 3.0f;
  if (after(" QDR ") && first_header) style = 4.0f;
  if (after(" EERL ") && first_header) style = 1.0f;
  // A weak guess, made when nothing else has set the style; a "USC#" station line can confirm it
  // later.
  if (style == 0.0f && cols_are(line, 1, 5, "FILE ")) style = -2.0f;
}

// The CSMIP origin time in parentheses at the end of the date line.
void origin_time(const Ctx& c, const std::string& line) {
  const int o = find_from(line, "(ORIGIN(");
  int z = find_from(line, "GMT)");
  if (z == 0) z = find_from(line, "UTC)");
  // The closing bracket must be the last nonblank of the line. Lines without such a text are left
  // alone and nothing is reported.
  if (!(o > 0 && z > o && z == NBLAST(line) - 3)) return;
  const int colon = find_from(line, "):", o);
  int q = colon > 0 ? colon + 1 : 0;
  // Q is the colon after "):". Counted from it, the month stands at 2, the day at 5, the year at
  // 8, the hour at 12, the minute at 15, the second at 18 and the tenth at 21, as in ": 02/09/71,
  // 14:00:41.8". The separators between them are checked before a digit is used.
  bool ok = q > 0 && q + 21 <= 130 && col(line, q + 4) == '/' && col(line, q + 7) == '/' && col(line, q + 10) == ',' &&
            col(line, q + 14) == ':' && col(line, q + 17) == ':' && col(line, q + 20) == '.';
  int secs = 0;
  float rv = 0.0f;
  if (ok) ok = RDREAL(secs, rv, cols(line, q + 18, q + 19)) == 1 && secs >= 1 && secs <= 60;
  if (!ok) {
    // The text has the look of an origin time but does not fit. It is shown, and the date already
    // taken from the line stays.
    say(c.lunmsg, " OOps. j,k, line(j:k)= " + std::to_string(q) + " " + std::to_string(z) + " " +
                      (q > 0 ? cols(line, q, z) : std::string()));
    return;
  }
  HdrCom& h = c.rec.hdr;
  TxtCom& t = c.rec.txt;
  h.ISECND = secs;
  int d = 0;
  // The tenths digit is stored times six, so 5 gives 30.
  if (RDREAL(d, rv, cols(line, q + 21, q + 21)) == 1 && d >= 0 && d <= 9)
    h.IFRSEC = plat::nint(6.0f * static_cast<float>(d));
  // The origin time replaces the local date and time set before. UTC is stored as GMT too, the one
  // zone for which end_of_header works out the numeric date.
  krm::assign(t.TZONTX, "GMT");
  into(t.MONTTX, 3, cols(line, q + 2, q + 3));
  into(t.DAYTX, 3, cols(line, q + 5, q + 6));
  into(t.YEARTX, 3, century(cols(line, q + 8, q + 9)) + cols(line, q + 8, q + 9) + "  ");
  into(t.TIMETX, 5, cols(line, q + 12, q + 13) + cols(line, q + 15, q + 16));
}

// Header line 3: the date in its free form or one of its fixed-column forms.
void date_line(const Ctx& c, const std::string& line, int k) {
  TxtCom& t = c.rec.txt;
  const int p = find_from(line, " ");
  std::string word = p > 0 ? cols(line, 1, p) : std::string();
  // The free form needs a month of at least four letters, with its blank in column 5 or later. A
  // three-letter month has its blank in column 4 and falls to the fixed form below.
  const int m = p > 4 ? MONTHN(word) : 0;
  if (m != 0) {
    right_field(m, t.MONTTX);
    int pos = p, kb, ke, kind, iv;
    float rv;
    // Wrapped in a function so that the first part that does not fit ends the reading and keeps
    // what is stored. With a bad year the month and day remain.
    [&] {
      NXTOKN(line, pos, kb, ke, kind, iv, rv);
      if (kind != 1 || iv < 1 || iv > 31) return;
      right_field(iv, t.DAYTX);
      if (col(line, pos) == ',') ++pos;
      NXTOKN(line, pos, kb, ke, kind, iv, rv);
      if (kind != 1 || iv < 1900 || iv > 2050) return;
      // Right-justified in six columns, the four digits fall in columns 3 to 6, where the other
      // date forms put the year.
      std::string six(6, ' ');
      right_field(iv, six);
      into(t.YEARTX, 1, six);
      const int colon = find_from(line, ":", pos);
      if (colon == 0) return;
      // The two digits on each side of the colon, without it: "06:00" becomes "0600".
      into(t.TIMETX, 5, cols(line, colon - 2, colon - 1) + cols(line, colon + 1, colon + 2));
      int zpos = colon + 3;
      NXTOKN(line, zpos, kb, ke, kind, iv, rv);
      if (kind != 0) krm::assign(t.TZONTX, cols(line, kb, ke));
    }();
  } else if (col(line, 1) == ' ' && col(line, 4) == '/' && col(line, 7) == '/') {
    // The fixed form with slashes: " 02/09/710600" gives month 02, day 09, year 1971 and time
    // 0600.
    into(t.MONTTX, 3, cols(line, 2, 3));
    into(t.DAYTX, 3, cols(line, 5, 6));
    into(t.YEARTX, 3, century(cols(line, 8, 9)) + cols(line, 8, 9));
    into(t.TIMETX, 5, cols(line, 10, 13));
  } else if (col(line, 4) == ' ' && cols_are(line, 7, 10, ", 19")) {
    into(t.DAYTX, 3, cols(line, 5, 6));
    std::string mon = cols(line, 1, 3);
    const int mm = MONTHN(mon);
    if (mm >= 1 && mm <= 12) right_field(mm, t.MONTTX);
    // Three ways of writing the time after "FEB 09, 1971": " -0600 PST", " 06:00 PST" and " - 0600
    // PST". They are told apart by the columns of the dash, the colon and the blank before the
    // zone. When none fits, the month and day stay and the year is not set.
    if (cols_are(line, 13, 14, " -") && col(line, 19) == ' ') {
      into(t.YEARTX, 3, cols(line, 9, 12));
      into(t.TIMETX, 5, cols(line, 15, 18));
      krm::assign(t.TZONTX, cols(line, 20, 22) + " ");
    } else if (col(line, 13) == ' ' && col(line, 16) == ':' && col(line, 19) == ' ') {
      into(t.YEARTX, 3, cols(line, 9, 12));
      into(t.TIMETX, 5, cols(line, 14, 15) + cols(line, 17, 18));
      krm::assign(t.TZONTX, cols(line, 20, 22) + " ");
    } else if (cols_are(line, 13, 15, " - ") && col(line, 20) == ' ') {
      into(t.YEARTX, 3, cols(line, 9, 12));
      into(t.TIMETX, 5, cols(line, 16, 19));
      krm::assign(t.TZONTX, cols(line, 21, 23) + " ");
    }
  } else {
    // Not fatal: the header goes on with an empty date.
    NOINTP(c.lunmsg, c.prog, c.nline, line, "date");
  }
  if (k == 3) origin_time(c, line);
}

void earthquake_line(const Ctx& c, const std::string& line) {
  TxtCom& t = c.rec.txt;
  const int e = find_from(line, "EARTHQUAKE OF ");
  if (e == 0) return;
  if (e > 1 && blank(t.EQNAME)) krm::assign(t.EQNAME, cols(line, 1, e - 1));
  // EQDATE works on the bare digits, so they are taken out of their columns, handed over with
  // their present values and put back afterwards. The 14 in the call is the length of "EARTHQUAKE
  // OF ".
  std::string day = cols(t.DAYTX, 3, 4), month = cols(t.MONTTX, 3, 4), year = cols(t.YEARTX, 3, 6),
              time = cols(t.TIMETX, 5, 8), zone = t.TZONTX;
  int iend = 0, isec = 0, ifr = 0;
  EQDATE(c.lunmsg, c.prog, c.nline, 0.0f, line, e + 14, 130, iend, day, month, year, time, zone, isec, ifr);
  into(t.DAYTX, 3, day);
  into(t.MONTTX, 3, month);
  into(t.YEARTX, 3, year);
  into(t.TIMETX, 5, time);
  t.TZONTX = zone;
}

void station_line(const Ctx& c, const std::string& line, float& style, int k) {
  HdrCom& h = c.rec.hdr;
  TxtCom& t = c.rec.txt;
  int j;
  bool coded = false;
  // J is the column after the tag that follows "STATION ". The coded forms also keep the tag
  // itself as part of the station code.
  if (cols_are(line, 9, 11, "NO.")) {
    j = 12;
  } else if (cols_are(line, 9, 12, "USC#")) {
    j = 13;
    coded = true;
    // The tag confirms the guess that first_line made from "FILE ".
    if (static_cast<int>(style) == -2) style = 2.0f;
  } else if (cols_are(line, 9, 12, "INEL")) {
    j = 13;
    coded = true;
    krm::assign(t.AGENCY, "INEL");
  } else {
    NOINTP(c.lunmsg, c.prog, c.nline, line, "station number");
    return;
  }
  if (col(line, j) == ',') ++j;
  int kb, ke, kind, iv;
  float rv;
  NXTOKN(line, j, kb, ke, kind, iv, rv);
  // Without a station number the coordinates and the instrument are not looked for either.
  if (kind != 1) return;
  h.ISTANO = iv;
  // From the tag in column 9 through the last digit of the number.
  if (coded) krm::assign(t.STACOD, cols(line, 9, ke));
  // The instrument name stands between the coordinates and "S/N": the
  // coordinates' text ends 7 columns before it.
  const int sn = find_from(line, "S/N", j);
  const std::string text = sn > 0 ? cols(line, 1, sn - 7) : cols(line, 1, NBLAST(line));
  LATLON(c.rec, text, j, c.rnull, h.STALAT, h.STALON);
  if (k != 3) return;
  std::string& scratch = c.rec.lin.LINTXT;
  // The instrument text is worked on in the shared scratch record so that LINE stays whole. It
  // starts at J, where LATLON stopped.
  krm::assign(scratch, cols(line, j, 130));
  const int s = find_from(scratch, "S/N");
  if (s == 0) return;
  int pos = s + 3;
  NXTOKN(scratch, pos, kb, ke, kind, iv, rv);
  if (kind == 1) h.ISERNO = iv;
  // The serial number is read before this step, because everything from "S/N" on is wiped here to
  // leave just the instrument name.
  for (int i = s; i <= static_cast<int>(scratch.size()); ++i) scratch[plat::at1(i)] = ' ';
  int n;
  SQZBLK(1, scratch, n);
  krm::assign(t.INSTYP, scratch);
}

void orientation(const Ctx& c, const std::string& line) {
  HdrCom& h = c.rec.hdr;
  int st = 0;
  CMPORI(line, h.IVERT, h.IHORIZ, c.rec.txt.COMPTX, st);
  if (st == 1) NOINTP(c.lunmsg, c.prog, c.nline, line, "transducer orientation");
}

void digitizer_line(const Ctx& c, const std::string& line) {
  HdrCom& h = c.rec.hdr;
  TxtCom& t = c.rec.txt;
  orientation(c, line);
  // Other lines sent here, such as the fifth of the layout, give the orientation alone.
  if (!cols_are(line, 8, 12, " STN ")) return;
  int j = 12, kb, ke, kind, iv;
  float rv;
  NXTOKN(line, j, kb, ke, kind, iv, rv);
  if (kind == 1) h.ISTANO = iv;
  LATLON(c.rec, line, j, c.rnull, h.EQLAT, h.EQLON);
  NXTOKN(line, j, kb, ke, kind, iv, rv);
  // What remains must come in order: an instrument word, "S/N" and an integer. The first token
  // that does not fit ends the reading and keeps what is already stored.
  if (kind != 3) return;
  krm::assign(t.INSTYP, cols(line, kb, ke));
  NXTOKN(line, j, kb, ke, kind, iv, rv);
  if (kind != 3 || cols(line, kb, ke) != "S/N") return;
  NXTOKN(line, j, kb, ke, kind, iv, rv);
  if (kind == 1) h.ISERNO = iv;
}

void hypocentre(const Ctx& c, const std::string& line) {
  HdrCom& h = c.rec.hdr;
  int j = 11, pos = 11, kb, ke, kind, iv;
  float rv;
  NXTOKN(line, pos, kb, ke, kind, iv, rv);
  // A word ending in a colon may stand between the heading and the coordinates; it is skipped.
  if (kind == 3 && col(line, ke) == ':') j = ke + 1;
  LATLON(c.rec, line, j, c.rnull, h.EQLAT, h.EQLON);
  const int hh = find_from(line, "H=", j), km = find_from(line, "KM", j);
  // Leaves room for at least one character between "H=" and "KM": in "H=8KM" the KM starts three
  // columns after the H. The depth may be an integer or a real but must be positive.
  if (hh > 0 && km > 0 && km >= hh + 3) {
    const int kind2 = RDREAL(iv, rv, cols(line, hh + 2, km - 1));
    if ((kind2 == 1 || kind2 == 2) && rv > 0.0f) h.EQDEPT = rv;
  }
  const int ml = find_from(line, "ML=", j);
  if (ml > 0) {
    const int paren = find_from(line, "(", ml);
    // Cut before the bracket so that a number written against it, as in "ML=6.4(", ends cleanly.
    const std::string upto = paren > 0 ? cols(line, 1, paren - 1) : line;
    int p = ml + 3;
    NXTOKN(upto, p, kb, ke, kind, iv, rv);
    if (kind == 2 && rv > 0.0f) {
      h.EQMAG = rv;
      // Slot 8 is the one that end_of_header prints as "(ML)".
      h.MAGSLT = 8;
    }
  }
}

// A fixed real field of the transducer line; a field that is no number ends the run.
float fixed_real(const Ctx& c, const std::string& line, int a, int b, int d) {
  float v = 0.0f;
  if (plat::read_real(cols(line, a, b), v, d, true) != 0) confused(c);
  return v;
}

void transducer(const Ctx& c, const std::string& line) {
  HdrCom& h = c.rec.hdr;
  h.TPERIO = fixed_real(c, line, 15, 21, 4);
  h.TDAMP = fixed_real(c, line, 38, 43, 3);
  h.TSENS = fixed_real(c, line, 60, 64, 2);
  // Zero counts as not given. The summary then prints the period and damping without a
  // sensitivity.
  if (h.TSENS == 0.0f) h.TSENS = c.rnull;
}

void points(const Ctx& c, std::string& line, int& nsamp) {
  std::string& scratch = c.rec.lin.LINTXT;
  // The heading takes 14 columns, and the character after it is skipped as well.
  krm::assign(scratch, cols(line, 16, 130));
  int n;
  SQZBLK(2, scratch, n);
  // The count is the text up to the first blank. It must be a positive integer, or the run ends.
  const int b = find_from(scratch, " ");
  float rv;
  int iv = 0;
  const int kind = RDREAL(iv, rv, b > 0 ? cols(scratch, 1, b - 1) : scratch);
  if (kind != 1 || iv <= 0) {
    krm::cannot_pick_up(c.lunmsg, c.prog, c.nline, line);
  }
  nsamp = iv;
  // LINE itself is blanked from column 1 through the "=", and below from " SEC" to its end, so
  // that just the number is left: "... DURATION = 41.7 SEC" leaves 41.7. The line is not needed
  // afterwards, since TXTHDR reads the next one over it.
  for (std::string_view w : {" DURATION =", " RECORD LENGTH ="}) {
    const int k = find_from(line, w);
    if (k > 0) put_cols(line, 1, std::string(static_cast<std::size_t>(k) + w.size() - 1, ' '));
  }
  const int s = find_from(line, " SEC");
  if (s > 0) put_cols(line, s, std::string(line.size() - static_cast<std::size_t>(s) + 1, ' '));
  const int kind2 = RDREAL(iv, rv, cols(line, 1, NBLAST(line)));
  if (kind2 == 2 && rv > 0.0f) c.rec.hdr.RECDUR = rv;
}

void units(const Ctx& c, const std::string& line, float& scale) {
  int j = 0;
  // Column 11 follows "UNITS ARE " and column 26 follows "UNITS OF UNCOR ACCEL ARE ". J stays 0
  // for other wordings, which are then refused.
  if (cols_are(line, 7, 10, "ARE ")) j = 11;
  if (cols_are(line, 7, 25, "OF UNCOR ACCEL ARE ")) j = 26;
  if (j > 0 && (cols_are(line, j, j + 11, "SEC AND G/10") || cols_are(line, j, j + 15, "SECONDS AND G/10"))) {
    // One tenth of standard gravity, 980.665 cm/sec/sec, so a value of 0.5 in the file stands for
    // 49.03325 cm/sec/sec.
    scale = 98.0665f;
    return;
  }
  tell_input(c.nline,
             "KRM converts only the units lines \"UNITS ARE SEC AND G/10\" and \"UNITS OF UNCOR ACCEL ARE "
             "SEC AND G/10\" (SECONDS for SEC allowed); " +
                 std::string(krm::layouts_read()));
  say(c.lunmsg, "");
  say(c.lunmsg, " *** Sorry! But " + std::string(c.prog) + " does not (yet) know how to interpret the units given");
  say(c.lunmsg, "     on line #" + plat::fmt_i(c.nline, 8) + ".  Contents of line=");
  say(c.lunmsg, " " + std::string(trimmed(line)));
  say(c.lunmsg, "     ***.");
  // Units that cannot be converted leave nothing to write.
  WOE(-2);
}

// The numeric date and time of a GMT header, the default agency and the summary.
void end_of_header(const Ctx& c, int volume, float style, int nsamp, float scale) {
  HdrCom& h = c.rec.hdr;
  TxtCom& t = c.rec.txt;
  const int k = style_k(style);
  // Local times are not converted. For another zone the date stays as text and the numeric fields
  // keep what they held.
  if (t.TZONTX == "GMT ") {
    int day = c.inull, month = c.inull, iv;
    float rv;
    if (RDREAL(iv, rv, t.DAYTX) == 1 && iv >= 1 && iv <= 31) day = iv;
    if (RDREAL(iv, rv, t.MONTTX) == 1 && iv >= 1 && iv <= 12) month = iv;
    // A two-digit year is taken as 19xx: 71 becomes 1971. Four-digit years from 1900 on pass
    // unchanged.
    if (RDREAL(iv, rv, t.YEARTX) == 1 && iv >= 30 && iv <= 2050) h.IYEAR = iv < 1900 ? iv + 1900 : iv;
    // The day of the year needs the month, day and year together. The hour and minute below do not
    // depend on them.
    if (day != c.inull && month != c.inull && h.IYEAR != c.inull) {
      int jday = 0;
      JDAYMD(jday, month, day, h.IYEAR);
      if (jday >= 1 && jday <= 365) h.JDAY = jday;
    }
    if (RDREAL(iv, rv, t.TIMETX) == 1 && iv >= 100 && iv <= 9999) {
      // 1430 gives hour 14 and minute 30.
      h.IHOUR = iv / 100;
      h.IMINUT = iv % 100;
    }
  }
  // Indexed by the size of the style. An agency already set, such as INEL from the station line,
  // is not replaced.
  static constexpr std::string_view kAgency[] = {"", "CIT/EERL", "USC", "CSMIP", "NEMB", "NEMB", "NEMB", "NEMB/PELX"};
  if (blank(t.AGENCY)) {
    if (k >= 1 && k <= 7) krm::assign(t.AGENCY, kAgency[k]);
    // Marks a guessed style: -3 shows as "CSMIP?".
    if (style < 0.0f && !blank(t.AGENCY)) put_cols(t.AGENCY, NBLAST(t.AGENCY) + 1, "?");
  }
  static constexpr std::string_view kLabel[] = {"NEMB (Lunn Dabro style)", "NEMB (Emric Quasta style?)",
                                                "NEMB (Tavon Brox style)", "NEMB (PELX digitizer)"};
  std::string& label = c.rec.lin.LINTXT;
  // Styles 4 to 7 have their own labels, and the others show the agency. The two lines below
  // override this choice, so they must come after it.
  krm::assign(label, (k >= 4 && k <= 7) ? kLabel[k - 4] : std::string_view(t.AGENCY));
  if (blank(t.AGENCY)) krm::assign(label, "<?\?\?>");
  if (starts(t.AGENCY, "INEL")) krm::assign(label, "USC? INEL?");

  const int u = c.lunmsg;
  const std::string in11(11, ' '), in14(14, ' ');
  say(u, "        Input file format appears to be from " + std::string(trimmed(label)));
  if (!blank(t.EQNAME)) {
    say(u, "        Info retrieved from input text header lines:");
    say(u, in11 + "EQ name = " + t.EQNAME);
  }
  // The "tz?" set at the start is dropped when the header gave no date at all. Beside a partial
  // date it stays, to show that the zone is missing.
  if (blank(t.MONTTX) && blank(t.DAYTX) && blank(t.YEARTX) && blank(t.TIMETX) && t.TZONTX == "tz? ")
    krm::assign(t.TZONTX, "");
  // The time stands in columns 5 to 8 of its field, so the blanks before it are cut off. An empty
  // field prints nothing.
  const int tf = NBFRST(t.TIMETX);
  const std::string time = tf == 0 ? std::string() : std::string(trimmed(t.TIMETX).substr(plat::at1(tf)));
  say(u, in11 + "EQ month =" + shown(t.MONTTX) + ", day=" + shown(t.DAYTX) + ", year=" + shown(t.YEARTX) +
             ", time=" + time + ", time zone=" + shown(t.TZONTX));
  // Printed only when both the value and its type slot are known.
  if (h.EQMAG != c.rnull && h.MAGSLT != c.inull) {
    const char* kind = h.MAGSLT == 8   ? "(ML)"
                       : h.MAGSLT == 7 ? "(Ms)"
                       : h.MAGSLT == 6 ? "(Mm)"
                                       : "(unknown magnitude type)";
    say(u, in11 + "EQ Magnitude=" + plat::fmt_g(h.EQMAG, 13, 5) + " " + kind);
  }
  if (h.EQLAT != c.rnull && h.EQLON != c.rnull)
    say(u, in11 + "EQ" + " latitude and longitude=" + plat::fmt_f(h.EQLAT, 9, 3) + ", " + plat::fmt_f(h.EQLON, 9, 3));
  if (h.STALAT != c.rnull && h.STALON != c.rnull)
    say(u, in11 + "Station" + " latitude and longitude=" + plat::fmt_f(h.STALAT, 9, 3) + ", " +
               plat::fmt_f(h.STALON, 9, 3));
  say(u, in11 + "Station = " + t.STANAM);
  if (!blank(t.STACOD)) say(u, in11 + "Station code = " + t.STACOD);
  if (h.ISTANO != c.inull) say(u, in11 + "Station number =" + plat::fmt_i(h.ISTANO, 6));
  if (!blank(t.INSTYP)) {
    if (h.ISERNO == c.inull)
      say(u, in11 + "Instrument type= " + t.INSTYP + " ");
    else
      say(u,
          in11 + "Instrument type= " + std::string(trimmed(t.INSTYP)) + ", serial number=" + plat::fmt_i(h.ISERNO, 8));
  }
  // Both codes must be set for the full text; otherwise the component text is shown by itself, or
  // a mark when it is blank too.
  if (h.IVERT != c.inull && h.IHORIZ != c.inull)
    say(u, in11 + "Transducer orientation = " + std::string(trimmed(t.COMPTX)) +
               " (=> vertical=" + plat::fmt_i(h.IVERT, 3) + "; horiz =" + plat::fmt_i(h.IHORIZ, 3) + ").");
  else
    say(u, in11 + "Transducer orientation =" +
               (blank(t.COMPTX) ? std::string("<?\?\?>") : std::string(trimmed(t.COMPTX))));
  const std::string tr = "Transducer period, damping, & sensitivity =";
  // Period and damping are needed together, while the sensitivity may be missing.
  if (h.TPERIO == c.rnull || h.TDAMP == c.rnull) {
    say(u, in11 + tr + "<?\?\?>");
  } else {
    say(u, in11 + tr + " ");
    say(u, in14 + plat::fmt_g(h.TPERIO, 13, 5) + plat::fmt_g(h.TDAMP, 13, 5) +
               (h.TSENS == c.rnull ? std::string() : plat::fmt_g(h.TSENS, 13, 5)));
  }
  // RDV2HD calls with volume 2, so the count and units of the volume-1 text repeated in its file
  // are not shown as those of the series.
  if (volume == 1) {
    say(u, in11 + "The input time series contains" + plat::fmt_i(nsamp, 8) + " samples of uncorrected");
    say(u, in14 + (k == 7 ? "evenly-sampled acceleration." : "acceleration given as time-acceleration pairs."));
    say(u, in11 + "Input units = g/10; output units = cm/sec/sec; conversion");
    say(u, in14 + "factor =" + plat::fmt_f(scale, 8, 4) + ".");
  }
}

}  // namespace

void TXTHDR(KrmContext& ctx, int iunit, int lunmsg, int iecho, std::string_view prog, int volume, int inull,
            float rnull, std::string& line, float& style, int& nline, int& iend, int& nsamp, float& scale) {
  Parser& p = ps();
  // Taken before the flag is set below, so it is true during the whole first header and false in
  // later ones.
  const bool first_header = !p.refined;
  p.refined = true;
  iend = 0;
  nsamp = 0;
  // A placeholder that the date parsers replace when they find a zone.
  krm::assign(ctx.txt.TZONTX, "tz?");
  // The parsers test fixed columns up to 130, so a short line is padded.
  line.resize(130, ' ');
  p.index = 0;
  bool process = true;
  if (holds(line, "CORRECTED ACCELEROGRAM DATA")) {
    p.index = 1;
  } else if (cols_are(line, 1, 16, "* DROMLIK FILE: ") || cols_are(line, 1, 15, "* TRESKO FILE: ")) {
    p.index = 1;
    process = false;
  }
  for (;;) {
    if (process) {
      const Ctx c{ctx, lunmsg, nline, inull, rnull, prog};
      // Echoed before UCASE, so the console shows the line as it was read.
      if (iecho != 0) say(lunmsg, " " + std::string(trimmed(line)));
      UCASE(line);
      // Taken anew for each line because first_line and station_line can change the style.
      const int k = style_k(style);
      const int n = p.index;
      if (cols_are(line, 1, 7, "RMS ACC") || (k == 7 && n == 13 && blank(line))) {
        end_of_header(c, volume, style, nsamp, scale);
        return;
      }
      // The tests by place come before most of those by wording, and the order decides between
      // them. A second line that begins "EARTHQUAKE OF " is left for the later branch, so its date
      // is read and it is not stored whole as the name.
      if (n == 1 && k != 5 && k != 7) {
        first_line(c, line, style, first_header);
      } else if (n == 2 && k != 5 && !cols_are(line, 1, 14, "EARTHQUAKE OF ")) {
        krm::assign(ctx.txt.EQNAME, cols(line, 1, 30));
      } else if (n == 3 && k != 5 && k != 7) {
        date_line(c, line, k);
      } else if (cols_are(line, 1, 14, "EARTHQUAKE OF ") || (n == 6 && k == 5)) {
        earthquake_line(c, line);
      } else if (cols_are(line, 1, 8, "STATION ")) {
        station_line(c, line, style, k);
      } else if (k == 7 && (n == 5 || cols_are(line, 8, 12, " STN "))) {
        digitizer_line(c, line);
      } else if ((cols_are(line, 1, 4, "COMP") || cols_are(line, 1, 4, "CHAN")) && k != 7) {
        orientation(c, line);
      } else if (cols_are(line, 1, 9, "EPICENTER")) {
        // The coordinates start in column 10, or in column 12 when " -" follows the heading.
        int j = cols_are(line, 10, 11, " -") ? 12 : 10;
        LATLON(ctx, line, j, rnull, ctx.hdr.EQLAT, ctx.hdr.EQLON);
      } else if (cols_are(line, 1, 10, "HYPOCENTER")) {
        hypocentre(c, line);
      } else if (cols_are(line, 1, 13, "INSTR PERIOD ")) {
        transducer(c, line);
      } else if (cols_are(line, 1, 14, "NO. OF POINTS ")) {
        points(c, line, nsamp);
      } else if (cols_are(line, 1, 6, "UNITS ")) {
        units(c, line, scale);
      } else if ((n == 6 && k != 5 && k != 7) || (n == 1 && k == 5)) {
        krm::assign(ctx.txt.STANAM, cols(line, 1, 30));
      }
    }
    process = true;
    ++p.index;
    if (!read_header_line(iunit, lunmsg, line, nline, iend)) return;
  }
}

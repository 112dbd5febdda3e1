// Header field decoders and the token reader.
#include "converter/hdfield.hpp"

#include "converter/coltext.hpp"
#include "converter/krmrec.hpp"
#include "lib/atitem.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"

using krm::col;
using krm::cols;
using krm::find_from;
using krm::trimmed;

namespace {

struct Token {
  int kbeg = 0, kend = 0, itype = 0, ivalue = 0;
  float rvalue = 0.0f;
};

Token next_token(std::string_view text, int& pos) {
  Token t;
  NXTOKN(text, pos, t.kbeg, t.kend, t.itype, t.ivalue, t.rvalue);
  return t;
}

std::string token_text(std::string_view text, const Token& t) {
  // Without a token both columns are 0, and cols would turn 0..0 into one blank instead of the
  // empty text.
  return t.itype == 0 ? std::string() : cols(text, t.kbeg, t.kend);
}

// The month number written left-justified into a blanked field.
void month_field(int m, std::string& field) {
  int status;
  ITXFLD(m, field, true, false, status);
}

// Column of the first of A, or failing that of B, at or after FROM.
int first_of(std::string_view text, std::string_view a, std::string_view b, int from) {
  int k = find_from(text, a, from);
  // B is looked for only when A is absent, so an A further right wins over an earlier B: with "S,"
  // at 10 and "S " at 3 the result is 10.
  return k > 0 ? k : find_from(text, b, from);
}

}  // namespace

void NXTOKN(std::string_view text, int& locnxt, int& kbeg, int& kend, int& itype, int& ivalue, float& rvalue) {
  kbeg = kend = itype = ivalue = 0;
  rvalue = 0.0f;
  if (text.empty()) return;
  const int l = NBLEN(text);
  if (locnxt > l) return;
  if (locnxt < 1) locnxt = 1;
  char psep = ',';
  int pos = locnxt, lpos = 0, ibeg = 0, iend = 0, kitem = 0, ival = 0;
  float rval = 0.0f;
  bool skipok = false;
  ATITEM(text, pos, l, psep, 0, " ", " ", false, lpos, ibeg, iend, kitem, ival, rval, skipok);
  if (kitem == 0) {
    locnxt = l + 1;
    return;
  }
  kbeg = ibeg;
  kend = iend;
  itype = kitem;
  ivalue = ival;
  rvalue = rval;
  locnxt = kend + 1;
  if (locnxt > l) return;
  int j = locnxt;
  while (j <= l && col(text, j) == ' ') ++j;
  // One comma is taken together with the token before it, also across blanks: in "12 , 34" the 12
  // ends at 2 and LOCNXT becomes 5. A second comma is left, so in "12,,34" the next call starts at
  // 4 and reports an empty item. Without a comma the blanks stay unread.
  if (j <= l && col(text, j) == ',') locnxt = j + 1;
}

int MONTHN(std::string& text) {
  static constexpr std::string_view kShort[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  static constexpr std::string_view kFull[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  UCASE(text);
  const int l = NBLAST(text);
  if (l == 0) return 0;
  const std::string head = cols(text, 1, l);
  for (int m = 0; m < 12; ++m) {
    // Three characters are compared with the abbreviations only and other lengths with the full
    // names, so SEPT gives 0. The limit of 9 is needed since fixed would cut SEPTEMBERX to
    // SEPTEMBER and let it match.
    if (l == 3 ? head == kShort[m] : (l <= 9 && krm::fixed(head, 9) == krm::fixed(kFull[m], 9))) return m + 1;
  }
  return 0;
}

void EQDATE(int lunmsg, std::string_view prog, int nline, float /*style*/, std::string_view line, int start,
            int /*limit*/, int& iend, std::string& day, std::string& month, std::string& year, std::string& time,
            std::string& zone, int& /*isec*/, int& /*ifrsec*/) {
  iend = start;
  const Token t1 = next_token(line, iend);
  if (t1.itype == 1) {
    const std::string day_text = token_text(line, t1);
    const Token t2 = next_token(line, iend);
    std::string word = token_text(line, t2);
    const int m = t2.itype == 3 ? MONTHN(word) : 0;
    if (m != 0) {
      month_field(m, month);
      krm::assign(day, day_text);
      const Token t3 = next_token(line, iend);
      // Each call uses up its token even if the kind does not fit and the field is left alone. In
      // "12 DECEMBER 1971 X 5" the X takes the place of the time and the 5 that of the zone, so
      // both fields keep what the caller had in them.
      if (t3.itype == 1) krm::assign(year, token_text(line, t3));
      const Token t4 = next_token(line, iend);
      if (t4.itype == 1) krm::assign(time, token_text(line, t4));
      const Token t5 = next_token(line, iend);
      if (t5.itype == 3) krm::assign(zone, token_text(line, t5));
    }
  } else if (t1.itype == 3) {
    std::string word = token_text(line, t1);
    const int m = MONTHN(word);
    const Token t2 = next_token(line, iend);
    // The year is taken by column, directly after the comma that next_token has passed. In
    // "FEBRUARY 9,1971-0600" iend is 12 here: 12 to 15 hold the year, 16 the dash, 17 to 20 the
    // time, and iend ends at 21. A blank after the comma shifts the columns and the date is
    // refused.
    if (m != 0 && t2.itype == 1 && t2.ivalue >= 1 && t2.ivalue <= 31 && cols(line, iend, iend + 1) == "19" &&
        col(line, iend + 4) == '-') {
      krm::assign(day, token_text(line, t2));
      krm::assign(year, cols(line, iend, iend + 3));
      krm::assign(time, cols(line, iend + 5, iend + 8));
      month_field(m, month);
      iend += 9;
    }
  }
  // MONTH is filled only once a month was recognized, so it serves as the success flag; it must
  // come in blank for that.
  if (NBLAST(month) == 0) NOINTP(lunmsg, prog, nline, line, "date");
}

void LATLON(KrmContext& ctx, std::string_view text, int& pos, float rnull, float& lat, float& lon) {
  lat = lon = rnull;
  float slat = 1.0f, slon = 1.0f;
  int ilat = first_of(text, "S,", "S ", pos);
  if (ilat > 0) {
    slat = -1.0f;
  } else {
    ilat = first_of(text, "N,", "N ", pos);
  }
  const int last = NBLAST(text);
  auto lon_letter = [&](char c) {
    const std::string a{c, ' '}, b{c, ',', ' '};
    int k = first_of(text, a, b, pos);
    // A longitude letter that ends the text has no blank or comma behind it for the searches to
    // find, as in "118.171W", so the last nonblank column is tried as well.
    if (k == 0 && last >= std::max(pos, 1) && col(text, last) == c) k = last;
    return k;
  };
  int ilon = lon_letter('E');
  if (ilon > 0) {
    slon = -1.0f;
  } else {
    ilon = lon_letter('W');
  }
  if (ilat == 0 || ilon == 0 || ilon <= ilat) return;

  std::string& copy = ctx.lin.LINTXT;
  // The numbers are read from a copy in which everything around them is blanked and the columns
  // stay the same. A letter left on would make "34.1N" a word for NXTOKN instead of a real.
  krm::assign(copy, text);
  const int start = pos;
  for (int i = 1; i < start; ++i) krm::put_cols(copy, i, " ");
  if (col(text, start) == ',') krm::put_cols(copy, start, " ");
  krm::put_cols(copy, ilat, "  ");
  for (int i = ilon; i <= static_cast<int>(copy.size()); ++i) copy[plat::at1(i)] = ' ';
  // The caller's position moves past the longitude letter before the numbers are read, so it
  // advances even when a value turns out unreadable and stays null.
  pos = ilon + 1;
  if (col(text, pos) == ',') ++pos;

  int at = start;
  float* dest[2] = {&lat, &lon};
  const float sign[2] = {slat, slon};
  for (int k = 0; k < 2; ++k) {
    const Token t = next_token(copy, at);
    float value;
    if (t.itype == 2) {
      value = t.rvalue;
    } else if (t.itype == 1) {
      // A real stands alone as decimal degrees; an integer needs integer minutes and seconds after
      // it, so 34 04 00 gives 34 + 4/60. A return in this loop leaves the current value and any
      // after it null.
      value = static_cast<float>(t.ivalue);
      const Token mi = next_token(copy, at);
      if (mi.itype != 1) return;
      value += static_cast<float>(mi.ivalue) / 60.0f;
      const Token se = next_token(copy, at);
      if (se.itype != 1) return;
      value += static_cast<float>(se.ivalue) / 3600.0f;
    } else {
      return;
    }
    *dest[k] = value * sign[k];
  }
  if (lat == 0.0f && lon == 0.0f) lat = lon = rnull;
}

void CMPORI(std::string_view text, int& ivert, int& ihoriz, std::string& orient, int& istat) {
  istat = 1;
  const int v0 = ivert, h0 = ihoriz;
  int v = v0, h = h0;
  auto fail = [&] {
    istat = 1;
    krm::assign(orient, "");
  };
  int pos = 1;
  if (krm::starts(text, "COMP") || krm::starts(text, "CHAN")) {
    const int b = find_from(text, " ");
    pos = b > 0 ? b : 5;
  }
  Token t = next_token(text, pos);
  if (t.itype == 0) return fail();
  std::string tok = token_text(text, t);
  if (t.itype == 3 && !tok.empty() && tok.back() == ':') {
    t = next_token(text, pos);
    tok = token_text(text, t);
  }
  int kind = t.itype, ival = t.ivalue;
  float rval = t.rvalue;
  if (tok.size() >= 3 && tok.compare(tok.size() - 3, 3, "DEG") == 0) {
    tok.resize(tok.size() - 3);
    kind = RDREAL(ival, rval, tok);
    if (kind == 0 && NBLAST(tok) > 0) kind = 3;
  }
  if (NBLAST(tok) == 0) return fail();
  // The token after the orientation is consumed whatever it is, which takes the position returned
  // in ISTAT past the DEG of "90 DEG".
  next_token(text, pos);
  krm::assign(orient, tok);

  if (kind == 1) {
    if (ival < 0 || ival > 360) return fail();
    v = 90;
    h = ival;
  } else if (kind == 3) {
    const std::string_view w = trimmed(tok);
    if (w == "UP" || w.starts_with("VERT")) {
      v = 0;
      h = 0;
    } else if (w == "DOWN") {
      v = 180;
      h = 0;
    } else if (w.starts_with("NORT")) {
      h = 0;
    } else if (w == "EAST") {
      h = 90;
    } else if (w.starts_with("SOUT")) {
      h = 180;
    } else if (w == "WEST") {
      h = 270;
    } else {
      int d = 0;
      float r = 0.0f;
      // What remains must be a bearing of letter, two digits, letter. N5E fails because columns 2
      // and 3 hold 5E, which is no integer.
      if (RDREAL(d, r, cols(tok, 2, 3)) != 1) return fail();
      const char c1 = col(tok, 1), c4 = col(tok, 4);
      struct Rule {
        char first, fourth;
        int base, sign;
      };
      // The heading is base plus sign times the degrees: S16E gives 180 - 16 = 164, N10W gives 360
      // - 10 = 350.
      static constexpr Rule kRules[] = {{'N', 'E', 0, 1},   {'N', 'W', 360, -1}, {'S', 'E', 180, -1},
                                        {'S', 'W', 180, 1}, {'E', 'N', 90, -1},  {'E', 'S', 90, 1},
                                        {'W', 'N', 270, 1}, {'W', 'S', 270, -1}};
      if (c1 == 'N' || c1 == 'S' || c1 == 'E' || c1 == 'W') {
        bool found = false;
        for (const Rule& r2 : kRules)
          if (r2.first == c1 && r2.fourth == c4) {
            h = r2.base + r2.sign * d;
            found = true;
          }
        if (!found) return fail();
      }
    }
  } else {
    return fail();
  }
  // An unchanged pair counts as nothing read. This also catches a bearing such as X10E, whose
  // first letter matches no rule and leaves h alone.
  if (v == v0 && h == h0) return fail();
  // Compass words and bearings set only h, so v still holds the incoming value and becomes 90
  // here, the angle for horizontal.
  ivert = v == v0 ? 90 : v;
  ihoriz = h;
  istat = pos;
}

void NOINTP(int lunmsg, std::string_view prog, int nline, std::string_view line, std::string_view item) {
  plat::write_record(lunmsg, "");
  plat::write_record(lunmsg,
                     " *** Sorry, but " + std::string(prog) + " cannot interpret the " + std::string(trimmed(item)));
  plat::write_record(lunmsg, "     from input line number" + plat::fmt_i(nline, 8) + ".  The line is:");
  plat::write_record(lunmsg, " " + std::string(trimmed(line)));
  plat::write_record(lunmsg, "     ***");
  plat::write_record(lunmsg, "");
}

namespace {

struct HeaderLines {
  int text = 0;  // lines with text read by read_header_line
};

HeaderLines& header_lines() { return plat::module_record<HeaderLines>(); }

}  // namespace

bool read_header_line(int lunin, int lunmsg, std::string& line, int& nlines, int& iend) {
  const int status = plat::read_record(lunin, line);
  // Counted before the status is tested, so the number in a read error message is that of the line
  // that failed.
  ++nlines;
  if (status == 0) {
    if (NBLAST(line) > 0) ++header_lines().text;
    return true;
  }
  RDEND(lunmsg, status, nlines, iend);
  return false;
}

int header_text_lines() { return header_lines().text; }

void RDEND(int lunmsg, int istat, int nline, int& iend) {
  if (istat < 0) {
    plat::write_record(lunmsg, "");
    plat::write_record(lunmsg, "     End of input file.");
    iend = 2;
    return;
  }
  plat::tell_cause(istat);
  plat::write_record(lunmsg, "");
  plat::write_record(lunmsg, " *** Read error on input file at line #" + plat::fmt_i(nline, 8) + ".");
  plat::write_record(lunmsg, "     Ending run. ***");
  WOE(0);
}

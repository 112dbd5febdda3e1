// Input scanner.
#include "lib/atscan.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "lib/filenames.hpp"
#include "lib/opnfil.hpp"
#include "lib/profile.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

namespace {

constexpr int kNone = -9876;    // no unit: the base source is a line
constexpr int kMarker = -12345;  // a start call has run
constexpr int kSpecs = 10;       // special characters kept

struct ScanState {
  int marker = 0;
  int smode = 0;        // starting mode; -1 once "&" continues from standard input
  bool strict = false;  // started on the command line: an over-long line ends the run
  int cur = kNone;      // current unit
  int base = kNone;     // unit of the base source
  int pos = 1;          // scan position in the current line
  int last = 0;         // scanned length of the current line
  char psep = ',';      // previous separator
  int depth = 1;        // 1 = base source
  int lenstk = 1;       // stack entries that ISTACK holds
  int level = 3000;     // echo level
  int lun1 = 0;         // unit of the "@" file being read
  int lun2 = 0;         // unit for the next "@" file
  int nline = 0;        // lines read from the current source
  std::string specs = std::string(kSpecs, ' ');
  bool atsw = false;      // "@" items are honoured
  bool overflow = false;  // the current "@" file has no stack entry
  int kbeg = 0;           // CSTACK positions of the current entry's text
  int kend = 0;
  bool ended = false;        // the base unit reached its end
  bool end_echoed = false;   // end of input without a unit was returned
};

ScanState& ss() { return plat::module_record<ScanState>(); }

int size_of(const std::string& s) { return static_cast<int>(s.size()); }

std::string padded(std::string_view text, std::size_t len) {
  std::string s(text.substr(0, std::min(text.size(), len)));
  s.resize(len, ' ');
  return s;
}

// The first LEN characters of TEXT as a view (LEN within TEXT).
std::string_view head(std::string_view text, int len) {
  return text.substr(0, static_cast<std::size_t>(std::clamp(len, 0, static_cast<int>(text.size()))));
}

// TEXT(FROM:TO), 1-based.
std::string_view cols(std::string_view text, int from, int to) {
  return text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

void upcase(std::string& line, int n) {
  n = std::min(n, size_of(line));
  if (n <= 0) return;
  std::string part = line.substr(0, static_cast<std::size_t>(n));
  UCASE(part);
  line.replace(0, static_cast<std::size_t>(n), part);
}

}  // namespace

std::string joined_command_line() {
  std::string s;
  for (const std::string& a : plat::command_args()) {
    if (a.empty()) break;
    if (!s.empty()) s += ' ';
    s += a;
  }
  return s;
}

void too_long_line(int lunmsg, std::string_view text, int len) {
  plat::write_record(lunmsg, "");
  plat::write_record(lunmsg, " *** Sorry, but this input line is longer than" + plat::fmt_i(len, 4) + " characters:");
  plat::write_record(lunmsg, "     " + std::string(head(text, 100)));
  plat::write_record(lunmsg, "     Ending run. ***");
  WOE(-2);
  plat::stop(2, "Return code 2");  // not reached: WOE(-2) ends the run
}

namespace {

void overflow_report(int lunmsg, int kend, int cstack_len) {
  const ScanState& s = ss();
  plat::write_record(lunmsg, "");
  plat::write_record(lunmsg, "");
  plat::write_record(lunmsg, " *** Program error in subroutine ATPUSH/ATSCAN.  Need more work space");
  plat::write_record(lunmsg, "     in ISTACK or in CSTACK.");
  plat::write_record(lunmsg, "     NSTACK= current stack entry =" + plat::fmt_i(s.depth, 3) +
                                 ", LENSTK= max. stack entries=" + plat::fmt_i(s.lenstk, 4));
  plat::write_record(lunmsg, "     KEND = last char needed in CSTACK=" + plat::fmt_i(kend, 4) +
                                 ", len(CSTACK)=" + plat::fmt_i(cstack_len, 4) + ".");
  plat::write_record(lunmsg, "     Sorry! ***");
  plat::write_record(lunmsg, "");
  plat::write_record(lunmsg, "");
  WOE(0);
}

// N with its English ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 21st.
std::string ordinal(int n) {
  const int t = n % 100, u = n % 10;
  const char* suffix = (t >= 11 && t <= 13) ? "th" : u == 1 ? "st" : u == 2 ? "nd" : u == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

// The "@" item NAME that the input stack has no room for, on standard
// error: where it stands (the "@" file and line, when it is in one) and
// WHY.
void tell_no_room(std::string_view name, const std::string& cstack, const std::string& why) {
  const ScanState& s = ss();
  std::string where;
  if (s.depth > 1 && s.kbeg >= 1 && s.kend >= s.kbeg && s.kend <= size_of(cstack))
    where = std::string(cols(cstack, s.kbeg, s.kend)) + ": line " + std::to_string(s.nline) + ": ";
  plat::tell(where + "\"@" + std::string(name) + "\" " + why);
}

void cannot_open(int lunmsg, std::string_view name) {
  plat::write_record(lunmsg, "");
  plat::write_record(lunmsg, "");
  plat::tell_cause(plat::kNotFound);
  plat::write_record(lunmsg, " *** Sorry, cannot open the file named " + std::string(name) + ".");
  WOE(2);
}

// Entry D of the input stack: first and last text position, lines read, POS.
int& entry(int* istack, int d, int k) { return istack[4 * (d - 1) + (k - 1)]; }

// Opens the "@" file NAME = LINE(IBEG+1:IEND) one level deeper.
void ATPUSH(std::string_view line, int ibeg, int iend, std::string& atdef, int* istack, int nistk,
            std::string& cstack, int lunmsg) {
  ScanState& s = ss();
  const std::string name(cols(line, ibeg + 1, iend));
  const int d = s.depth;
  const int clen = size_of(cstack);
  if (d < 1 || d > s.lenstk + 1 || s.last <= 0) WOE(0);
  if (d == 1) {
    s.overflow = false;
  } else if (s.overflow) {
    tell_no_room(name, cstack, "would be the " + ordinal(d) + " nested \"@\" file; " +
                                   std::to_string(s.lenstk) + " fit");
    overflow_report(lunmsg, s.kend, clen);
  }
  // A given line that begins with "@" opens a file even when "@" items are
  // off, and then the stack may have no room for an entry at all.
  if (nistk < 4) overflow_report(lunmsg, s.last, clen);
  entry(istack, d, 3) = s.nline;
  entry(istack, d, 4) = s.pos;
  if (d == 1) {
    entry(istack, 1, 3) = 0;
    if (s.last > clen) overflow_report(lunmsg, s.last, clen);
    cstack.replace(0, static_cast<std::size_t>(s.last), head(line, s.last));
    entry(istack, 1, 1) = 1;
    entry(istack, 1, 2) = s.last;
  }
  const int k1 = entry(istack, d, 2) + 1;
  if (k1 > clen) WOE(0);
  int k2 = 0;
  if (atdef.empty() || atdef[0] == ' ') {
    k2 = k1 + size_of(name) - 1;
    if (k2 > clen) {
      tell_no_room(name, cstack, "would take the names of the nested \"@\" files past the " + std::to_string(clen) + " characters kept for them");
      overflow_report(lunmsg, k2, clen);
    }
    cstack.replace(static_cast<std::size_t>(k1 - 1), name.size(), name);
  } else {
    // Completed in a text of its own, so that a name that does not fit in
    // the rest of CSTACK gets the overflow report.
    std::string out(std::max(cstack.size(), atdef.size()), ' ');
    bool err = false;
    FSDFLT(out, err, name, atdef, false);
    const int n = NBLEN(out);
    // A completed name that does not fit in ATDEF cannot be kept as the
    // default: the user's name is refused, not reported as a program error.
    if (err || n > size_of(atdef)) cannot_open(lunmsg, head(out, n));
    atdef = padded(head(out, n), atdef.size());
    k2 = k1 + n - 1;
    if (k2 > clen) {
      tell_no_room(name, cstack, "would take the names of the nested \"@\" files past the " + std::to_string(clen) + " characters kept for them");
      overflow_report(lunmsg, k2, clen);
    }
    cstack.replace(static_cast<std::size_t>(k1 - 1), static_cast<std::size_t>(n), head(out, n));
  }
  const std::string full(cols(cstack, k1, k2));
  if (d + 1 >= s.level) ATECHO(s.level, 2, s.smode, lunmsg, d + 1, full);
  int ios = 0;
  OPNFIL(s.lun2, full, "SFF", "OLD", "RO", 2, ios);
  if (ios != 0) cannot_open(lunmsg, full);
  if (d > 1) CLSDEL(s.lun1, "KEEP");
  std::swap(s.lun1, s.lun2);
  s.depth = d + 1;
  s.kbeg = k1;
  s.kend = k2;
  if (s.depth > s.lenstk) {
    s.overflow = true;
  } else {
    entry(istack, s.depth, 1) = k1;
    entry(istack, s.depth, 2) = k2;
  }
  s.nline = 0;
  s.pos = 1;
  s.last = 0;
}

// Leaves the "@" file that ended and resumes the source that named it.
void ATNEXT(std::string& line, std::string& atdef, int* istack, std::string& cstack, std::string_view cmark,
            int lunmsg) {
  ScanState& s = ss();
  const int clen = size_of(cstack);
  if (s.kbeg < 1 || s.kend < s.kbeg || s.kend > clen) WOE(0);
  const std::string ended(cols(cstack, s.kbeg, s.kend));
  if (!s.overflow && !atdef.empty() && atdef[0] != ' ') {
    if (size_of(ended) > size_of(atdef)) WOE(0);
    atdef = padded(ended, atdef.size());
  }
  if (s.depth >= s.level) ATECHO(s.level, 3, s.smode, lunmsg, s.depth, s.overflow ? std::string(" ") : ended);
  s.overflow = false;
  s.depth -= 1;
  if (s.depth == 0) return;
  CLSDEL(s.lun1, "KEEP");
  const int d = s.depth;
  s.kbeg = entry(istack, d, 1);
  s.kend = entry(istack, d, 2);
  s.nline = entry(istack, d, 3);
  s.pos = entry(istack, d, 4);
  if (s.kbeg < 1 || s.kend < s.kbeg || s.kend > clen) WOE(0);
  const std::string text(cols(cstack, s.kbeg, s.kend));
  line.assign(line.size(), ' ');
  if (d + 1 >= s.level) ATECHO(s.level, 4, s.smode, lunmsg, d, text);
  if (d == 1) {
    line.replace(0, std::min(text.size(), line.size()), head(text, size_of(line)));
    s.last = std::min(size_of(text), size_of(line));
  } else {
    int ios = 0;
    OPNFIL(s.lun2, text, "SFF", "OLD", "RO", 0, ios);
    if (s.nline < 1) WOE(0);
    for (int i = 0; i < s.nline; ++i) {
      int rc = plat::read_record(s.lun2, line);
      if (rc != 0) {
        int st = IOERR(rc);
        if (st == -6) WOE(0);
        ERRRPT(st, true, 0);
      }
    }
    s.last = NBLCMT(line, cmark);
    std::swap(s.lun1, s.lun2);
  }
  if (d + 1 >= s.level && s.pos <= s.last) {
    if (s.pos < 1 || s.pos > size_of(line)) WOE(0);
    line.replace(0, static_cast<std::size_t>(s.pos - 1), static_cast<std::size_t>(s.pos - 1), '~');
    ATECHO(s.level, 5, s.smode, lunmsg, d, head(line, NBLEN(line)));
  }
}

}  // namespace

void ATECHO(int level, int ekind, int smode, int lunmsg, int depth, std::string_view text) {
  if (ekind < 1 || ekind > 5) WOE(0);
  const int b = std::clamp(depth - level + 1, 0, 10);
  const std::string prefix = " " + std::string(static_cast<std::size_t>(b), '|');
  auto put = [&](std::string_view t) { plat::write_record(lunmsg, " " + prefix + " " + std::string(t)); };
  auto cut = [&](int width) {
    std::string t(text.empty() ? std::string_view(" ") : text);
    std::size_t n = static_cast<std::size_t>(std::max(width - (b + 1), 1));
    if (t.size() > n) t.resize(n);
    return t;
  };
  auto by_mode = [&](const char* m1, const char* m2, const char* m3) {
    if (smode == -1) return m1;
    if (smode == -2) return m2;
    if (smode == -3) return m3;
    WOE(0);
    return m1;
  };
  switch (ekind) {
    case 1:
      if (smode == 0) {
        put(cut(128));
      } else {
        plat::write_record(lunmsg, "");
        put(by_mode("<input file contents:>", "<input:>", "<command line:>"));
        if (smode != -1) put(cut(128));
      }
      break;
    case 2:
      plat::write_record(lunmsg, "");
      put("<about to read input from the @-file named: " + cut(82) + ":>");
      break;
    case 3:
      if (depth > 1)
        put("<end of file " + cut(114) + ">");
      else
        put(by_mode("<end of input file.>", "<end of input line.>", "<end of command line.>"));
      plat::write_record(lunmsg, "");
      break;
    case 4:
      if (depth > 1)
        put("<resume reading input from file " + cut(94) + ":>");
      else
        put(by_mode("<resume reading input from initial input:>", "<resume reading input from input line:>",
                    "<resume reading input from the command line:>"));
      break;
    case 5:
      put(cut(128));
      plat::write_record(lunmsg, "");
      break;
  }
}

void GETCL(std::string& line, int& len) {
  line.assign(line.size(), ' ');
  const std::string joined = joined_command_line();
  const std::size_t n = std::min(joined.size(), line.size());
  line.replace(0, n, joined, 0, n);
  len = static_cast<int>(n);
}

int NBLCMT(std::string_view text, std::string_view mark) {
  const int l = NBLAST(text);
  const int m = NBLAST(mark);
  if (l == 0) return 0;
  if (m == 0) return l;
  std::size_t k = head(text, l).find(head(mark, m));
  if (k == std::string_view::npos) return l;
  if (k < 2) return 0;
  return NBLAST(head(text, static_cast<int>(k)));
}

void atscan_impl(int& mode, int iunit, int lunat1, int lunat2, int lunmsg, int iecho, std::string_view prompt,
                 std::string& specs, std::string_view cmark, int& iskip, std::string_view skpmrk, bool lupper,
                 bool atok, std::string& atdef, std::string& line, int* istack, int nistk,
                 std::string& cstack, int& lpos, int& ibeg, int& iend, int& kitem, int& ival, float& rval,
                 ScanVariant variant) {
  ScanState& s = ss();
  const bool revised = variant == ScanVariant::Revised;
  kitem = ibeg = iend = ival = 0;
  rval = 0.0f;
  if (NBLAST(specs) > kSpecs) WOE(0);
  s.specs = padded(specs, kSpecs);
  s.atsw = atok;
  s.lenstk = std::max(1, nistk / 4);
  s.level = iecho > 0 ? iecho : 3000;
  s.last = NBLCMT(line, cmark);

  // End of input: with no unit the end of the command line is echoed once.
  auto end_of_input = [&] {
    if (!s.end_echoed && s.smode == -3 && s.depth == 1 && s.level == 1) ATECHO(1, 3, -3, lunmsg, 1, " ");
    s.end_echoed = true;
    kitem = 0;
    mode = 0;
    iskip = 0;
  };

  bool scan = false;  // false: Next (read on when the line is used up)
  if (mode >= 0) {
    if (s.marker != kMarker) WOE(0);
    if (s.ended) {
      lpos = 2;
      mode = 0;
      iskip = 0;
      return;
    }
    if (mode > 0) s.pos = std::min(mode, s.last + 1);
    scan = s.cur == kNone;
  } else {
    if (mode != -1 && mode != -2 && mode != -3) WOE(0);
    s.marker = kMarker;
    s.smode = mode;
    s.strict = mode == -3;
    s.psep = ',';
    s.depth = 1;
    s.lun1 = lunat1;
    s.lun2 = lunat2;
    s.cur = s.base = kNone;
    s.nline = 0;
    s.pos = 1;
    s.overflow = false;
    s.ended = false;
    s.end_echoed = false;
    if (!specs.empty() && specs[0] != ' ' && atok) {
      const std::string_view banned = revised ? "@:." : "@][:.";
      if (specs.find_first_of(banned) != std::string::npos) WOE(0);
    }
    if (atok && (cstack.size() < 100 || nistk < 4)) WOE(0);
    if (mode == -2) {
      if (lupper && s.last > 0) upcase(line, s.last);
      int f = NBFRST(line);
      if (f > 0 && line[static_cast<std::size_t>(f - 1)] == '@') {
        s.atsw = true;
        if (!specs.empty() && specs[0] != ' ') s.specs.assign(kSpecs, ' ');
      }
      if (s.level == 1) ATECHO(s.level, 1, -2, lunmsg, 1, head(line, NBLEN(line)));
      scan = true;
    } else if (mode == -1) {
      s.last = 0;
      s.cur = s.base = iunit;
      if (s.level == 1 && !(NBLAST(prompt) > 0 && ISTERM(s.cur, lunmsg))) ATECHO(s.level, 1, -1, lunmsg, 1, " ");
    } else {
      int n = 0;
      GETCL(line, n);
      if (n <= 0) return;
      const std::string joined = joined_command_line();
      if (joined.size() > line.size()) too_long_line(lunmsg, joined, size_of(line));
      if (lupper) upcase(line, n);
      s.last = NBLCMT(head(line, n), cmark);
      if (s.level == 1) ATECHO(s.level, 1, -3, lunmsg, 1, head(line, NBLEN(line)));
    }
  }

  std::string raw;
  for (;;) {
    if (!scan) {
      // Next: go on with the current line, or read one.
      specs = padded(s.specs, specs.size());
      if (s.pos <= s.last) {
        scan = true;
        continue;
      }
      if (s.cur == kNone) {
        end_of_input();
        return;
      }
      s.psep = ',';
      kitem = ibeg = iend = ival = 0;
      rval = 0.0f;
      if (s.cur == s.base && NBLAST(prompt) > 0 && ISTERM(s.cur, lunmsg)) {
        plat::write_record(lunmsg, " -- " + std::string(head(prompt, NBLAST(prompt))) + " -- ");
        if (s.level == 1) s.level = 2;
      }
      line.assign(line.size(), ' ');
      int rc = plat::read_line(s.cur, raw);
      int st = IOERR(rc);
      if (st == -6) {
        // End of source.
        if (s.depth > 1) {
          ATNEXT(line, atdef, istack, cstack, cmark, lunmsg);
          s.psep = ' ';
          iskip = 0;
          s.cur = s.depth > 1 ? s.lun1 : s.base;
          if (lupper && s.last > 0) upcase(line, s.last);
          scan = true;
          continue;
        }
        if (s.level == 1) ATECHO(1, 3, s.smode, lunmsg, 1, " ");
        s.ended = true;
        kitem = 0;
        mode = 0;
        iskip = 0;
        return;
      }
      if (st != 0) ERRRPT(st, true, 0);
      if (s.strict && raw.size() > line.size()) too_long_line(lunmsg, raw, size_of(line));
      line.replace(0, std::min(raw.size(), line.size()), head(raw, size_of(line)));
      s.nline += 1;
      s.pos = 1;
      s.last = NBLCMT(line, cmark);
      if (s.level <= s.depth) ATECHO(s.level, 1, 0, lunmsg, s.depth, head(line, NBLEN(line)));
      if (s.pos > s.last) continue;
      if (lupper && s.last > 0) upcase(line, s.last);
      scan = true;
      continue;
    }

    // Scan.
    bool skipok = false;
    if (s.last <= 0) {
      kitem = 0;
      s.psep = ',';
      lpos = 2;
    } else {
      ATITEM(line, s.pos, s.last, s.psep, iskip, skpmrk, s.specs, !revised, lpos, ibeg, iend, kitem, ival, rval,
             skipok);
    }
    if (skipok) iskip = 0;
    if (kitem == 0) {
      if (s.cur != kNone) {
        scan = false;
        continue;
      }
      end_of_input();
      return;
    }

    // Item.
    const char c = line[static_cast<std::size_t>(ibeg - 1)];
    if (s.smode == -3 && s.depth == 1 && kitem == 3 && ibeg == iend && iend == s.last &&
        (c == '&' || (revised && c == 'v'))) {
      s.smode = -1;
      s.cur = s.base = plat::kInputUnit;
      s.last = 0;
      s.pos = 1;
      scan = false;
      continue;
    }
    if (s.atsw && kitem == 3 && iend - ibeg + 1 >= 2 && c == '@') {
      ATPUSH(line, ibeg, iend, atdef, istack, nistk, cstack, lunmsg);
      s.cur = s.lun1;
      s.psep = ',';
      s.atsw = atok;
      specs = padded(s.specs, specs.size());
      scan = false;
      continue;
    }
    iskip = 0;
    mode = 0;
    return;
  }
}

void ATSCAN(int& mode, int iunit, int lunat1, int lunat2, int lunmsg, int iecho, std::string_view prompt,
            std::string& specs, std::string_view cmark, int& iskip, std::string_view skpmrk, bool lupper,
            bool atok, std::string& atdef, std::string& line, int* istack, int nistk, std::string& cstack,
            int& lpos, int& ibeg, int& iend, int& kitem, int& ival, float& rval) {
  atscan_impl(mode, iunit, lunat1, lunat2, lunmsg, iecho, prompt, specs, cmark, iskip, skpmrk, lupper, atok, atdef,
              line, istack, nistk, cstack, lpos, ibeg, iend, kitem, ival, rval, library_profile().scan);
}

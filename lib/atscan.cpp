// Input scanner.
#include "lib/atscan.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "lib/filenames.hpp"
#include "lib/opnfil.hpp"
#include "lib/profile.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/blanks.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"

namespace {

constexpr int kNone = -9876;     // no unit: the base source is a line
// A fresh record holds 0 instead, which is how a continuing call made before any start is caught.
constexpr int kMarker = -12345;  // a start call has run
// A caller's set whose last nonblank character lies beyond this column ends the run, so it is
// never silently cut.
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
  bool ended = false;       // the base unit reached its end
  bool end_echoed = false;  // end of input without a unit was returned
  // The line and comment mark that the scanned length was last found for,
  // and that length: a call on the same line and mark does not measure the
  // line again.
  std::string measured_line, measured_mark;
  int measured_last = 0;
};

ScanState& ss() { return plat::module_record<ScanState>(); }

int size_of(const std::string& s) { return static_cast<int>(s.size()); }

// The result is exactly LEN characters long, cut or filled with blanks as needed.
std::string padded(std::string_view text, std::size_t len) {
  std::string s(text.substr(0, std::min(text.size(), len)));
  s.resize(len, ' ');
  return s;
}

// Four characters as one word.
std::uint32_t four(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Whether the N characters at P equal those at Q: four at a time, the last
// four overlapping the ones before.
bool same_chars(const char* p, const char* q, std::size_t n) {
  if (n < 4) {
    for (std::size_t i = 0; i < n; ++i)
      if (p[i] != q[i]) return false;
    return true;
  }
  for (std::size_t i = 0; i + 4 < n; i += 4)
    if (four(p + i) != four(q + i)) return false;
  return four(p + n - 4) == four(q + n - 4);
}

// Whether the N characters at P are blanks, in the same way.
bool blank_chars(const char* p, std::size_t n) {
  constexpr std::uint32_t kBlanks = 0x20202020u;
  if (n < 4) {
    for (std::size_t i = 0; i < n; ++i)
      if (p[i] != ' ') return false;
    return true;
  }
  for (std::size_t i = 0; i + 4 < n; i += 4)
    if (four(p + i) != kBlanks) return false;
  return four(p + n - 4) == kBlanks;
}

// OUT := TEXT cut or blank-padded to LEN characters.  Every call of the
// scanner passes the special characters both ways, mostly unchanged: OUT
// is only written when it differs.
[[gnu::always_inline]] inline void set_padded(std::string& out, std::string_view text, std::size_t len) {
  const std::size_t n = std::min(text.size(), len);
  if (out.size() == len && same_chars(out.data(), text.data(), n) && blank_chars(out.data() + n, len - n)) return;
  out.assign(text.substr(0, n));
  out.resize(len, ' ');
}

// The first LEN characters of TEXT as a view (LEN within TEXT).
std::string_view head(std::string_view text, int len) {
  return text.substr(0, static_cast<std::size_t>(std::clamp(len, 0, static_cast<int>(text.size()))));
}

// TEXT(FROM:TO), 1-based.
std::string_view cols(std::string_view text, int from, int to) {
  return text.substr(plat::at1(from), static_cast<std::size_t>(to - from + 1));
}

// Only the first N columns change, so a comment behind the scanned part keeps its case.
void upcase(std::string& line, int n) {
  n = std::min(n, size_of(line));
  if (n <= 0) return;
  std::string part = line.substr(0, static_cast<std::size_t>(n));
  UCASE(part);
  line.replace(0, static_cast<std::size_t>(n), part);
}

}  // namespace

// The arguments are joined by single blanks, and an empty argument ends the list: "a", "", "b"
// gives just "a".
std::string joined_command_line() {
  std::string s;
  for (const std::string& a : plat::command_args()) {
    if (a.empty()) break;
    if (!s.empty()) s += ' ';
    s += a;
  }
  return s;
}

// LEN is the room there was, not the length of TEXT, and at most 100 characters of the text are
// shown.
void too_long_line(int lunmsg, std::string_view text, int len) {
  plat::write_record(lunmsg, "");
  plat::write_record(lunmsg, " *** Sorry, but this input line is longer than" + plat::fmt_i(len, 4) + " characters:");
  plat::write_record(lunmsg, "     " + std::string(head(text, 100)));
  plat::write_record(lunmsg, "     Ending run. ***");
  WOE(-2);
  plat::stop(2, "Return code 2");  // not reached: WOE(-2) ends the run
}

namespace {

// The callers index the work space right after their check, so this must not return to them;
// WOE(0) ends the run.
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
int& entry(std::span<int> istack, int d, int k) { return istack[plat::at1(4 * (d - 1) + k)]; }

// Stores the "@" file name NAME in CSTACK from position K1 on, completed
// from ATDEF when that is not blank (the completed name is then the new
// ATDEF); gives the last position it takes.
int stack_name(Scanner& sc, const std::string& name, int k1) {
  std::string& cstack = sc.cstack;
  const int clen = size_of(cstack);
  auto no_room = [&](int k2) {
    tell_no_room(name, cstack,
                 "would take the names of the nested \"@\" files past the " + std::to_string(clen) +
                     " characters kept for them");
    overflow_report(sc.lunmsg, k2, clen);
  };
  if (sc.atdef.empty() || sc.atdef[0] == ' ') {
    const int k2 = k1 + size_of(name) - 1;
    if (k2 > clen) no_room(k2);
    cstack.replace(plat::at1(k1), name.size(), name);
    return k2;
  }
  // Completed in a text of its own, so that a name that does not fit in
  // the rest of CSTACK gets the overflow report.
  std::string out(std::max(cstack.size(), sc.atdef.size()), ' ');
  bool err = false;
  FSDFLT(out, err, name, sc.atdef, false);
  const int n = NBLEN(out);
  // A completed name that does not fit in ATDEF cannot be kept as the
  // default: the user's name is refused, not reported as a program error.
  if (err || n > size_of(sc.atdef)) cannot_open(sc.lunmsg, head(out, n));
  sc.atdef = padded(head(out, n), sc.atdef.size());
  const int k2 = k1 + n - 1;
  if (k2 > clen) no_room(k2);
  cstack.replace(plat::at1(k1), static_cast<std::size_t>(n), head(out, n));
  return k2;
}

// Opens the "@" file NAME = LINE(IBEG+1:IEND) one level deeper.
void ATPUSH(Scanner& sc) {
  ScanState& s = ss();
  const std::string name(cols(sc.line, sc.ibeg + 1, sc.iend));
  const int d = s.depth;
  const int clen = size_of(sc.cstack);
  if (d < 1 || d > s.lenstk + 1 || s.last <= 0) WOE(0);
  if (d == 1) {
    s.overflow = false;
  } else if (s.overflow) {
    tell_no_room(name, sc.cstack,
                 "would be the " + ordinal(d) + " nested \"@\" file; " + std::to_string(s.lenstk) + " fit");
    overflow_report(sc.lunmsg, s.kend, clen);
  }
  // A given line that begins with "@" opens a file even when "@" items are
  // off, and then the stack may have no room for an entry at all.
  if (sc.istack.size() < 4) overflow_report(sc.lunmsg, s.last, clen);
  entry(sc.istack, d, 3) = s.nline;
  entry(sc.istack, d, 4) = s.pos;
  if (d == 1) {
    entry(sc.istack, 1, 3) = 0;
    if (s.last > clen) overflow_report(sc.lunmsg, s.last, clen);
    sc.cstack.replace(0, static_cast<std::size_t>(s.last), head(sc.line, s.last));
    entry(sc.istack, 1, 1) = 1;
    entry(sc.istack, 1, 2) = s.last;
  }
  const int k1 = entry(sc.istack, d, 2) + 1;
  if (k1 > clen) WOE(0);
  const int k2 = stack_name(sc, name, k1);
  const std::string full(cols(sc.cstack, k1, k2));
  if (d + 1 >= s.level) ATECHO(s.level, 2, s.smode, sc.lunmsg, d + 1, full);
  int ios = 0;
  OPNFIL(s.lun2, full, "SFF", "OLD", "RO", 2, ios);
  if (ios != 0) cannot_open(sc.lunmsg, full);
  if (d > 1) CLSDEL(s.lun1, "KEEP");
  std::swap(s.lun1, s.lun2);
  s.depth = d + 1;
  s.kbeg = k1;
  s.kend = k2;
  if (s.depth > s.lenstk) {
    s.overflow = true;
  } else {
    entry(sc.istack, s.depth, 1) = k1;
    entry(sc.istack, s.depth, 2) = k2;
  }
  s.nline = 0;
  s.pos = 1;
  s.last = 0;
}

// Reopens the "@" file TEXT that the stack resumes on the second "@" unit
// and reads again the lines read from it before; the last of them is the
// line that named the file just finished.
void reopen(Scanner& sc, const std::string& text) {
  ScanState& s = ss();
  int ios = 0;
  OPNFIL(s.lun2, text, "SFF", "OLD", "RO", 0, ios);
  if (s.nline < 1) WOE(0);
  for (int i = 0; i < s.nline; ++i) {
    int rc = plat::read_record(s.lun2, sc.line);
    if (rc != 0) {
      int st = IOERR(rc);
      if (st == -6) WOE(0);
      ERRRPT(st, true, 0);
    }
  }
  s.last = NBLCMT(sc.line, sc.cmark);
  std::swap(s.lun1, s.lun2);
}

// Leaves the "@" file that ended and resumes the source that named it.
void ATNEXT(Scanner& sc) {
  ScanState& s = ss();
  std::string& line = sc.line;
  const int clen = size_of(sc.cstack);
  if (s.kbeg < 1 || s.kend < s.kbeg || s.kend > clen) WOE(0);
  const std::string ended(cols(sc.cstack, s.kbeg, s.kend));
  if (!s.overflow && !sc.atdef.empty() && sc.atdef[0] != ' ') {
    if (size_of(ended) > size_of(sc.atdef)) WOE(0);
    sc.atdef = padded(ended, sc.atdef.size());
  }
  if (s.depth >= s.level) ATECHO(s.level, 3, s.smode, sc.lunmsg, s.depth, s.overflow ? std::string(" ") : ended);
  s.overflow = false;
  s.depth -= 1;
  if (s.depth == 0) return;
  CLSDEL(s.lun1, "KEEP");
  const int d = s.depth;
  s.kbeg = entry(sc.istack, d, 1);
  s.kend = entry(sc.istack, d, 2);
  s.nline = entry(sc.istack, d, 3);
  s.pos = entry(sc.istack, d, 4);
  if (s.kbeg < 1 || s.kend < s.kbeg || s.kend > clen) WOE(0);
  const std::string text(cols(sc.cstack, s.kbeg, s.kend));
  line.assign(line.size(), ' ');
  if (d + 1 >= s.level) ATECHO(s.level, 4, s.smode, sc.lunmsg, d, text);
  if (d == 1) {
    line.replace(0, std::min(text.size(), line.size()), head(text, size_of(line)));
    s.last = std::min(size_of(text), size_of(line));
  } else {
    reopen(sc, text);
  }
  if (d + 1 >= s.level && s.pos <= s.last) {
    if (s.pos < 1 || s.pos > size_of(line)) WOE(0);
    line.replace(0, plat::at1(s.pos), plat::at1(s.pos), '~');
    ATECHO(s.level, 5, s.smode, sc.lunmsg, d, head(line, NBLEN(line)));
  }
}

}  // namespace

// Writes one echo message, indented by a bar for each depth from LEVEL on. EKIND is 1 for input
// text, 2 for opening a file, 3 for an end, 4 for resuming and 5 for the rest of a resumed line.
void ATECHO(int level, int ekind, int smode, int lunmsg, int depth, std::string_view text) {
  if (ekind < 1 || ekind > 5) WOE(0);
  // Level 1 at depth 3 gives three bars; above ten the number no longer grows.
  const int b = std::clamp(depth - level + 1, 0, 10);
  const std::string prefix = " " + std::string(static_cast<std::size_t>(b), '|');
  auto put = [&](std::string_view t) { plat::write_record(lunmsg, " " + prefix + " " + std::string(t)); };
  // The bars and the blank before them count against the width: one bar and a width of 128 leave
  // 126 characters. An empty text is shown as one blank.
  auto cut = [&](int width) {
    std::string t(text.empty() ? std::string_view(" ") : text);
    std::size_t n = static_cast<std::size_t>(std::max(width - (b + 1), 1));
    if (t.size() > n) t.resize(n);
    return t;
  };
  // These wordings exist only for the three starting modes; another mode ends the run.
  auto by_mode = [&](const char* m1, const char* m2, const char* m3) {
    if (smode == -1) return m1;
    if (smode == -2) return m2;
    if (smode == -3) return m3;
    WOE(0);
    return m1;
  };
  switch (ekind) {
    case 1:
      // Mode 0 marks a line read from a unit, shown without a heading. A unit as base source has a
      // heading but no text yet, because nothing has been read when it is announced.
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

// LINE keeps its length, and a longer command line is cut to it without notice; a caller that must
// know compares with the joined text itself.
void GETCL(std::string& line, int& len) {
  line.assign(line.size(), ' ');
  const std::string joined = joined_command_line();
  const std::size_t n = std::min(joined.size(), line.size());
  line.replace(0, n, joined, 0, n);
  len = static_cast<int>(n);
}

// Gives the length of the part to scan, without the comment and the blanks before it. For "A=1 !x"
// with the mark "!", four characters precede the mark and the result is 3. A blank mark means
// there are no comments.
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

namespace {

// What the scanner does next: go on with the current line or read one
// (Next), cut the next item from the line (Scan), or return to the caller.
enum class Step { kNext, kScan, kReturn };

// The start of every call: no item yet, the caller's settings taken.
void begin_call(Scanner& sc, ScanState& s) {
  sc.kitem = sc.ibeg = sc.iend = sc.ival = 0;
  sc.rval = 0.0f;
  if (plat::nonblank_length(sc.specs) > static_cast<std::size_t>(kSpecs)) WOE(0);
  set_padded(s.specs, sc.specs, kSpecs);
  s.atsw = sc.atok;
  s.lenstk = std::max(1, static_cast<int>(sc.istack.size()) / 4);
  s.level = sc.iecho > 0 ? sc.iecho : 3000;
  if (sc.line != s.measured_line || sc.cmark != s.measured_mark) {
    s.measured_line = sc.line;
    s.measured_mark = sc.cmark;
    s.measured_last = NBLCMT(sc.line, sc.cmark);
  }
  s.last = s.measured_last;
}

// The return of an item (or of the end of input): MODE and ISKIP are 0.
Step give(Scanner& sc) {
  sc.mode = 0;
  sc.iskip = 0;
  return Step::kReturn;
}

// End of input: with no unit the end of the command line is echoed once.
Step end_of_input(Scanner& sc, ScanState& s) {
  if (!s.end_echoed && s.smode == -3 && s.depth == 1 && s.level == 1) ATECHO(1, 3, -3, sc.lunmsg, 1, " ");
  s.end_echoed = true;
  sc.kitem = 0;
  return give(sc);
}

// A call that goes on with the source of the last start call.
Step go_on(Scanner& sc, ScanState& s) {
  if (s.marker != kMarker) WOE(0);
  if (s.ended) {
    sc.lpos = 2;
    return give(sc);
  }
  if (sc.mode > 0) s.pos = std::min(sc.mode, s.last + 1);
  return s.cur == kNone ? Step::kScan : Step::kNext;
}

// Start on the line the caller gives.  A line whose first item is an "@"
// file reads it even when "@" items are off, with no special characters.
Step start_on_line(Scanner& sc, ScanState& s) {
  std::string& line = sc.line;
  if (sc.lupper && s.last > 0) upcase(line, s.last);
  const int f = NBFRST(line);
  if (f > 0 && line[plat::at1(f)] == '@') {
    s.atsw = true;
    if (!sc.specs.empty() && sc.specs[0] != ' ') s.specs.assign(kSpecs, ' ');
  }
  if (s.level == 1) ATECHO(s.level, 1, -2, sc.lunmsg, 1, head(line, NBLEN(line)));
  return Step::kScan;
}

// Start on the lines of the caller's unit.
Step start_on_unit(Scanner& sc, ScanState& s) {
  s.last = 0;
  s.cur = s.base = sc.iunit;
  if (s.level == 1 && !(NBLAST(sc.prompt) > 0 && ISTERM(s.cur, sc.lunmsg))) ATECHO(s.level, 1, -1, sc.lunmsg, 1, " ");
  return Step::kNext;
}

// Start on the command line; an empty one returns at once with MODE and
// ISKIP as they were.
Step start_on_command_line(Scanner& sc, ScanState& s) {
  std::string& line = sc.line;
  int n = 0;
  GETCL(line, n);
  if (n <= 0) return Step::kReturn;
  const std::string joined = joined_command_line();
  if (joined.size() > line.size()) too_long_line(sc.lunmsg, joined, size_of(line));
  if (sc.lupper) upcase(line, n);
  s.last = NBLCMT(head(line, n), sc.cmark);
  if (s.level == 1) ATECHO(s.level, 1, -3, sc.lunmsg, 1, head(line, NBLEN(line)));
  return Step::kNext;
}

// A start call: the scanner's state reset and the caller's switches checked.
Step start(Scanner& sc, ScanState& s, bool revised) {
  const int mode = sc.mode;
  if (mode != -1 && mode != -2 && mode != -3) WOE(0);
  s.marker = kMarker;
  s.smode = mode;
  s.strict = mode == -3;
  s.psep = ',';
  s.depth = 1;
  s.lun1 = sc.lunat1;
  s.lun2 = sc.lunat2;
  s.cur = s.base = kNone;
  s.nline = 0;
  s.pos = 1;
  s.overflow = false;
  s.ended = false;
  s.end_echoed = false;
  if (!sc.specs.empty() && sc.specs[0] != ' ' && sc.atok) {
    const std::string_view banned = revised ? "@:." : "@][:.";
    if (sc.specs.find_first_of(banned) != std::string::npos) WOE(0);
  }
  if (sc.atok && (sc.cstack.size() < 100 || sc.istack.size() < 4)) WOE(0);
  if (mode == -2) return start_on_line(sc, s);
  if (mode == -1) return start_on_unit(sc, s);
  return start_on_command_line(sc, s);
}

// End of source: the "@" file that ended is left for the source that named
// it, or the base source has ended the input.
Step end_of_source(Scanner& sc, ScanState& s) {
  if (s.depth > 1) {
    ATNEXT(sc);
    s.psep = ' ';
    sc.iskip = 0;
    s.cur = s.depth > 1 ? s.lun1 : s.base;
    if (sc.lupper && s.last > 0) upcase(sc.line, s.last);
    return Step::kScan;
  }
  if (s.level == 1) ATECHO(1, 3, s.smode, sc.lunmsg, 1, " ");
  s.ended = true;
  sc.kitem = 0;
  return give(sc);
}

// Reads the next line of the current unit, after the prompt on a terminal.
Step read_line(Scanner& sc, ScanState& s) {
  std::string& line = sc.line;
  s.psep = ',';
  sc.kitem = sc.ibeg = sc.iend = sc.ival = 0;
  sc.rval = 0.0f;
  if (s.cur == s.base && NBLAST(sc.prompt) > 0 && ISTERM(s.cur, sc.lunmsg)) {
    plat::write_record(sc.lunmsg, " -- " + std::string(head(sc.prompt, NBLAST(sc.prompt))) + " -- ");
    if (s.level == 1) s.level = 2;
  }
  line.assign(line.size(), ' ');
  std::string raw;
  const int st = IOERR(plat::read_line(s.cur, raw));
  if (st == -6) return end_of_source(sc, s);
  if (st != 0) ERRRPT(st, true, 0);
  if (s.strict && raw.size() > line.size()) too_long_line(sc.lunmsg, raw, size_of(line));
  line.replace(0, std::min(raw.size(), line.size()), head(raw, size_of(line)));
  s.nline += 1;
  s.pos = 1;
  s.last = NBLCMT(line, sc.cmark);
  if (s.level <= s.depth) ATECHO(s.level, 1, 0, sc.lunmsg, s.depth, head(line, NBLEN(line)));
  if (s.pos > s.last) return Step::kNext;
  if (sc.lupper && s.last > 0) upcase(line, s.last);
  return Step::kScan;
}

// Next: go on with the current line, or read one.
Step next(Scanner& sc, ScanState& s) {
  set_padded(sc.specs, s.specs, sc.specs.size());
  if (s.pos <= s.last) return Step::kScan;
  if (s.cur == kNone) return end_of_input(sc, s);
  return read_line(sc, s);
}

// Item: the "&" (or the converter's "v") that continues the command line
// from standard input, an "@" file, or the item returned.
Step take_item(Scanner& sc, ScanState& s, bool revised) {
  const char c = sc.line[plat::at1(sc.ibeg)];
  if (s.smode == -3 && s.depth == 1 && sc.kitem == 3 && sc.ibeg == sc.iend && sc.iend == s.last &&
      (c == '&' || (revised && c == 'v'))) {
    s.smode = -1;
    s.cur = s.base = plat::kInputUnit;
    s.last = 0;
    s.pos = 1;
    return Step::kNext;
  }
  if (s.atsw && sc.kitem == 3 && sc.iend - sc.ibeg + 1 >= 2 && c == '@') {
    ATPUSH(sc);
    s.cur = s.lun1;
    s.psep = ',';
    s.atsw = sc.atok;
    set_padded(sc.specs, s.specs, sc.specs.size());
    return Step::kNext;
  }
  return give(sc);
}

// Scan: the next item of the current line.
Step scan(Scanner& sc, ScanState& s, bool revised) {
  bool skipok = false;
  if (s.last <= 0) {
    sc.kitem = 0;
    s.psep = ',';
    sc.lpos = 2;
  } else {
    // ATITEM, by the rules of the installed profile.
    atitem_impl(sc.line, s.pos, s.last, s.psep, sc.iskip, sc.skpmrk, s.specs, !revised, sc.lpos, sc.ibeg, sc.iend,
                sc.kitem, sc.ival, sc.rval, skipok, library_profile().scan);
  }
  if (skipok) sc.iskip = 0;
  if (sc.kitem != 0) return take_item(sc, s, revised);
  return s.cur != kNone ? Step::kNext : end_of_input(sc, s);
}

}  // namespace

std::string_view Scanner::item() const {
  if (kitem == 0 || ibeg < 1 || iend < ibeg) return {};
  return cols(line, ibeg, iend);
}

void atscan_impl(Scanner& sc, ScanVariant variant) {
  ScanState& s = ss();
  const bool revised = variant == ScanVariant::Revised;
  begin_call(sc, s);
  Step step = sc.mode >= 0 ? go_on(sc, s) : start(sc, s, revised);
  while (step != Step::kReturn) step = step == Step::kNext ? next(sc, s) : scan(sc, s, revised);
}

void ATSCAN(Scanner& s) { atscan_impl(s, library_profile().scan); }

// KPSPLOTS, the KPS plot driver: turns the plotting calls into a KPS file,
// a PostScript program of header and prolog, page bodies and trailer.
#include "psdriver/kpsplots.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "lib/lunsubs.hpp"
#include "lib/opnfil.hpp"
#include "lib/runstp.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/blanks.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"
#include "plot/fontnames.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plot/symstk.hpp"

namespace {

constexpr float kDpi = 300.0f;
constexpr int kLineColumns = 132;
constexpr int kFontSlots = 20;

// The driver's state for the whole run.
struct KPSSTA {
  int unit = 0;         // the KPS file's unit
  int page = 0;         // 0 until the first output, then the page being written
  int pending = 0;      // 1 after a page end, until the next page block
  float angle = 90.0f;  // angle of the last angle line (the prolog's 90)
  float height = 0.0f;  // character height of the last size line
  int segments = 0;     // path commands since the last M or forced Q
  int width = 12;       // columns of one path command before squeezing
  int nfonts = 1;       // entries of the font list
  int fonts[kFontSlots] = {1};
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Driver {
  KPSSTA sta;
  bool started = false;
  std::string name;  // from DVSETF
  // The pending line as it is written out, its first LEN characters: its
  // blanks squeezed (leading ones dropped, each inner run down to its
  // first).  USED is the line's length before the squeeze, up to its last
  // character that is not blank: the column after which the next command
  // goes.  The buffer keeps room for one more command beyond LEN.
  std::string line = std::string(2 * kLineColumns, ' ');
  std::size_t len = 0;
  int used = 0;
  // Path state: P[a] is the last point written, P[b] the pending end point.
  Point p[2];
  int a = 0, b = 1;
  bool open = false, written = false;
  // What a page block must restore after PAGEPREP: the font of the last font
  // line and the pen of the last pen line.
  int last_font = 1, last_pen = 1;
  bool font_follows = false, pen_follows = false;
};

Driver& drv() { return plat::module_record<Driver>(); }

void put_line(std::string_view text) { plat::write_record(drv().sta.unit, text); }

void clear_line() {
  Driver& d = drv();
  d.len = 0;
  d.used = 0;
}

bool blank(char c) { return c == ' ' || c == '\0'; }

// The most characters one path command takes: two numbers of 11 and their
// blanks, the letter.
constexpr std::size_t kCommandRoom = 32;

// Room in the line buffer for N more characters and a command after them.
char* room(Driver& d, std::size_t n) {
  if (d.line.size() < d.len + n + kCommandRoom) d.line.resize(d.len + n + kCommandRoom, ' ');
  return d.line.data() + d.len;
}

// Writes TEXT into the line from column COL on, which is the column after
// the line's last character that is not blank (KPSOUT's POS): squeezed
// into the line as it comes, TEXT's trailing blanks left to whatever
// follows (or to the end of the line, where they go).
void put_at(int col, std::string_view text) {
  Driver& d = drv();
  if (col != d.used + 1) WOE(0);
  const std::size_t n = plat::nonblank_length(text);
  if (n == 0) return;
  char* const start = room(d, n);
  char* out = start;
  // At the start of the line every leading blank goes; after a character
  // that is not blank the first blank of a run stays.
  bool run = d.used == 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    const bool b = blank(c);
    *out = c;
    out += (b && run) ? 0 : 1;
    run = b;
  }
  d.len += static_cast<std::size_t>(out - start);
  d.used += static_cast<int>(n);
}

// The columns of a number of LEN characters in I5, one blank before it
// when it fills the field or overflows it (written in full then).
int i5_columns(std::ptrdiff_t len) { return len < 5 ? 5 : static_cast<int>(len) + 1; }

// Writes the decimal digits of V (with "-" before a negative V) at P, as
// std::to_chars does; returns the end.  Below 10000 (every point on the
// sheet) from a table of digit pairs.
char* put_int(char* p, int v) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  if (v < 0 || v >= 10000) return std::to_chars(p, p + 11, v).ptr;
  const auto u = static_cast<unsigned>(v);
  if (u >= 100) {
    const unsigned hi = u / 100;
    if (hi >= 10) {
      *p++ = kPairs[2 * hi];
      *p++ = kPairs[2 * hi + 1];
    } else {
      *p++ = static_cast<char>('0' + hi);
    }
    const unsigned lo = u % 100;
    *p++ = kPairs[2 * lo];
    *p++ = kPairs[2 * lo + 1];
  } else if (u >= 10) {
    *p++ = kPairs[2 * u];
    *p++ = kPairs[2 * u + 1];
  } else {
    *p++ = static_cast<char>('0' + u);
  }
  return p;
}

// Appends the path command "x y LETTER" at column COL (as put_at): x and y
// in I5 as above, one blank, the letter; put into the line squeezed, the
// digits from put_int (those of Iw).
void put_command(int col, int ix, int iy, char letter) {
  Driver& d = drv();
  if (col != d.used + 1) WOE(0);
  char* const start = room(d, 0);
  char* p = start;
  if (d.used > 0) *p++ = ' ';
  char* const x = p;
  p = put_int(p, ix);
  const std::ptrdiff_t nx = p - x;
  *p++ = ' ';
  char* const y = p;
  p = put_int(p, iy);
  const std::ptrdiff_t ny = p - y;
  *p++ = ' ';
  *p++ = letter;
  d.len += static_cast<std::size_t>(p - start);
  d.used += i5_columns(nx) + i5_columns(ny) + 2;
}

// Iw, but a number that does not fit is written in full.
std::string full_i(long long v, int w) {
  std::string s = plat::fmt_i(v, w);
  if (!s.empty() && s[0] == '*') s = std::to_string(v);
  return s;
}

// A number field inside a command: a number that fills or overflows its
// field gets one blank before it, so that it never joins the token before.
std::string spaced(std::string field, const std::string& whole) {
  if (!field.empty() && field[0] != ' ') return " " + whole;
  return field;
}

std::string spaced_f(float v, int w, int d) {
  std::string whole = plat::fmt_f(v, 60, d);
  whole.erase(0, whole.find_first_not_of(' '));
  return spaced(plat::fmt_f(v, w, d), whole);
}

// The tail of a text command: x and y in I5 (as put_command), one blank,
// TAIL.
std::string command(int ix, int iy, std::string_view tail) {
  std::string s;
  for (const int v : {ix, iy}) {
    char digits[12];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    const std::ptrdiff_t len = r.ptr - digits;
    s.append(static_cast<std::size_t>(i5_columns(len) - len), ' ');
    s.append(digits, r.ptr);
  }
  s += ' ';
  s += tail;
  return s;
}

std::string trimmed(std::string_view s) { return std::string(s.substr(0, static_cast<std::size_t>(NBLAST(s)))); }

// The font lookup of DVFNAM: the 12 PostScript fonts, and the stroke-font
// names mapped onto them.
void font_lookup(int mode, bool& found, std::string& name, int& ifont) {
  found = false;
  auto set = [&name](std::string_view v) {
    const std::size_t n = name.size();
    name.assign(v.substr(0, std::min(n, v.size())));
    name.resize(n, ' ');
  };
  if (mode == 2) {
    set("Courier");
    if (ifont >= 1 && ifont <= kPostScriptFontCount) {
      set(postscript_font(ifont));
      found = true;
    }
    return;
  }
  ifont = 1;
  if (int k = find_postscript_font(name); k != 0) {
    ifont = k;
    found = true;
    return;
  }
  if (int k = find_stroke_font(name); k != 0) {
    found = true;
    ifont = stroke_font_target(k);
  }
}

std::string font_name(int ifont) {
  bool found = false;
  std::string work(kLineColumns, ' ');
  font_lookup(2, found, work, ifont);
  return work.substr(0, static_cast<std::size_t>(NBLEN(work)));
}

void font_line(int ifont) { put_line("/NOWFONT (" + font_name(ifont) + ") def   NOWCHAR"); }

void pen_line(int n) { put_line(full_i(n, 3) + " NEWPEN"); }

void page_block(int page) {
  put_line("%");
  put_line("% " + std::string(58, '+'));
  put_line("%");
  put_line("%    begin a new page:");
  put_line("%");
  put_line("%%Page: ?" + full_i(page, 3));
  put_line("PAGEPREP");
  put_line("%");
  // PAGEPREP has set Courier and pen 1 again.
  Driver& d = drv();
  if (d.last_font != 1 && !d.font_follows) font_line(d.last_font);
  if (d.last_pen != 1 && !d.pen_follows) pen_line(d.last_pen);
}

void move_to(Point q) {
  Driver& d = drv();
  KPSFLS();
  d.a = 0;
  d.b = 1;
  d.p[0] = d.p[1] = q;
  KPSCMD(q.x, q.y, 'M');
  d.open = true;
  d.written = false;
}

// Whether N continues the straight run from P[a] through P[b].
bool merges(Point a, Point b, Point n) {
  if (b == a || n == b) return true;
  if (a.x == b.x && b.x == n.x) return (a.y < b.y && n.y >= b.y) || (a.y > b.y && n.y <= b.y);
  const bool keeps_x = (a.x < b.x && n.x >= b.x) || (a.x > b.x && n.x <= b.x);
  if (a.y == b.y && b.y == n.y) return keeps_x;
  if (a.x == n.x) return false;
  // The ordinate of the line from a to n at b.x, in single precision and
  // truncated toward zero.
  const float s =
      static_cast<float>(static_cast<long long>(n.y) - a.y) / static_cast<float>(static_cast<long long>(n.x) - a.x);
  float t = static_cast<float>(static_cast<long long>(b.x) - a.x) * s;
  t = t + static_cast<float>(a.y);
  if (!(std::fabs(t) < 2147483648.0f)) return false;
  const int yq = static_cast<int>(t);
  return b.y == yq && keeps_x;
}

// Writes out what is still pending when the run ends, however it ends.
void at_end() {
  Driver& d = drv();
  if (!d.started || d.sta.pending == 1 || !plat::is_open(d.sta.unit)) return;
  int pos = 0;
  KPSOUT(-1, pos);
}

// The sheet placement of PAGEPREP for a landscape plot.
constexpr const char* kLandscapeTranslate = "   8.25 72 mul .25 72 mul translate";
constexpr const char* kLandscapeRotate = "   90 rotate";

const char* const kProlog[] = {
    "%%Pages: (atend)",
    "%%DocumentFonts: (atend)",
    "%%BoundingBox: 0 0 612 792",
    "%%ProofMode: Substitute",
    "%%EndComments",
    "%",
    "%   Information about the postscript procedures used in this",
    "%   file is available in the comments in the TESTPLOT.KPS file.",
    "%",
    "% =============================================================",
    "% ===== Here follows the postscript \"prolog\" section ==========",
    "%",
    "/SAVEBEG save def",
    "30 dict  begin",
    nullptr,  // the DPI line
    "%",
    " /MOLD /moveto load def",
    " /M {newpath moveto} def",
    " /D {lineto currentpoint stroke moveto} def",
    " /L /lineto load def",
    " /S /stroke load def",
    " /Q {lineto currentpoint stroke moveto} def",
    " /NEWPEN {DPI 300 div mul setlinewidth} def",
    "%",
    "/NOWCHAR {NOWFONT findfont",
    "          NOWSIZE 72 DPI div div scalefont setfont} def",
    "%",
    "/PHS {moveto show} def",
    "/PRS {moveto gsave currentpoint ",
    "      translate NOWANGLE rotate show",
    "      grestore} def",
    "/PCHS {",
    "        moveto gsave",
    "        dup stringwidth",
    "        pop  0.5  mul",
    "        currentpoint pop exch sub",
    "        currentpoint exch pop",
    "        moveto show  grestore }  def",
    "/PCRS  {",
    "        moveto gsave",
    "        currentpoint",
    "        translate NOWANGLE",
    "        rotate currentpoint",
    "        PCHS",
    "        grestore } def",
    "%",
    "/PAGEPREP  {",
    "  1 setlinecap",
    "  1 setlinejoin",
    "  1 NEWPEN",
    "  /NOWFONT (Courier) def",
    "  /NOWSIZE 14 def",
    "  /NOWANGLE 90 def",
    "   NOWCHAR",
    "%  Set orientation = landscape and scale = inches/DPI",
    kLandscapeTranslate,
    kLandscapeRotate,
    "   72 DPI div  72 DPI div  scale",
    "  } def",
    "%",
    "%%EndProlog",
    "%",
    "% =============================================================",
    "% ===== Here follows the postscript \"script\" section ==========",
    "%",
    "%%Page: ? 1",
    " PAGEPREP",
};

}  // namespace

namespace {

// The block of the page after a page end.
[[gnu::noinline]] void next_page(Driver& d) {
  d.sta.page += 1;
  d.sta.pending = 0;
  page_block(d.sta.page);
}

// Writes out the pending line; the next one starts empty.
[[gnu::noinline]] void write_line(Driver& d) {
  put_line(std::string_view(d.line.data(), d.len));
  clear_line();
}

}  // namespace

namespace {

// KPSOUT, KPSCMD and KPSDRW on the driver's record: inline, as every point
// of a trace goes through them.
[[gnu::always_inline]] inline void line_out(Driver& d, int need, int& pos) {
  if (d.sta.page == 0) d.sta.page = 1;
  if (d.sta.pending == 1) next_page(d);
  if (need < 0) KPSFLS();
  const int last = d.used;
  if (last == 0) {
    pos = 1;
    return;
  }
  pos = last;
  if (need >= 0 && need + pos <= 80) {
    pos += 1;
    return;
  }
  write_line(d);
  pos = 1;
}

[[gnu::always_inline]] inline void path_command(Driver& d, int ix, int iy, char letter) {
  KPSSTA& s = d.sta;
  s.segments += 1;
  if (letter == 'L' && s.segments >= 1000) letter = 'S';
  int pos = 0;
  switch (letter) {
    case 'M':
      line_out(d, -1, pos);
      put_command(pos, ix, iy, 'M');
      s.segments = 1;
      break;
    case 'L':
      line_out(d, s.width, pos);
      put_command(pos, ix, iy, 'L');
      break;
    case 'S':
      line_out(d, s.width, pos);
      put_command(pos, ix, iy, 'Q');
      s.segments = 0;
      break;
    default:
      WOE(0);
  }
}

[[gnu::always_inline]] inline void draw_to(Driver& d, float x, float y) {
  const Point n{plat::nint(x), plat::nint(y)};
  if (!d.open) move_to(d.p[d.a]);
  if (!merges(d.p[d.a], d.p[d.b], n)) {
    path_command(d, d.p[d.b].x, d.p[d.b].y, 'L');
    std::swap(d.a, d.b);
    d.written = true;
  }
  d.p[d.b] = n;
}

}  // namespace

// ---------------------------------------------------------------- interface

void KpsDriver::dvinq(int& idev, int& luntop, float& xmax, float& ymax) {
  idev = kPlotFileDevice;
  luntop = 0;
  xmax = 3150.0f;
  ymax = 2400.0f;
}

void KpsDriver::dvsetf(std::string_view name) { drv().name = std::string(name); }

void KpsDriver::dvgetf(std::string& reply) {
  const std::size_t n = reply.size();
  reply = plat::unit_name(drv().sta.unit).substr(0, n);
  reply.resize(n, ' ');
}

void KpsDriver::dvopt(std::string_view, int) {}

void KpsDriver::dvinit(PLTREC& plot, float, std::string_view, int mode) {
  Driver& d = drv();
  if (mode != 2) plot.LANDSCAPE = true;
  // A portrait plot has plot y against device x: its pages are turned the
  // other way on the sheet, so that it reads upright.
  const bool portrait = !plot.LANDSCAPE;
  std::string name = trimmed(d.name);
  if (name.empty()) name = std::string(kDefaultPlotFile);

  int unit = 0, iostat = 0;
  GETLUN(unit);
  // The plot gets its name only once it is whole.
  opnfil_whole(unit, name, "SFF", "NEW", "RW", 1, iostat);
  if (iostat != 0) {
    plat::tell_cause(plat::kNotFound);
    const int msg = MSGUNT();
    plat::write_record(msg, "");
    plat::write_record(msg, " *** cannot open: " + name.substr(0, std::min<std::size_t>(name.size(), 111)));
    plat::write_record(msg, "");
    WOE(0);
  }
  d.sta = KPSSTA{};
  d.sta.unit = unit;
  d.started = true;
  plat::at_run_end(at_end);

  // The title keeps the file line-structured: control characters become
  // blanks.
  std::string title = name.substr(0, std::min<std::size_t>(name.size(), kLineColumns));
  for (char& c : title)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  put_line("%!PS-Adobe-2.0");
  put_line("%%Title: " + trimmed(title));
  put_line("%%Creator: KESTRLIB/KPSPLOTS");

  std::string work(kLineColumns, ' ');
  RUNSTP(-3, work);
  std::string created = trimmed(work) + " ";
  RUNSTP(-4, work);
  created = trimmed(created + work);
  put_line("%%CreationDate: " + created);

  RUNSTP(-2, work);
  std::string owner;
  if (NBLAST(work) != 0) owner = "user = " + trimmed(work);
  RUNSTP(-1, work);
  if (NBLAST(work) != 0) {
    if (!owner.empty()) owner += ", ";
    owner += "program = " + trimmed(work);
  }
  if (owner.empty()) owner = " ";
  put_line("%%For: " + owner);

  for (const char* text : kProlog) {
    const std::string_view line = text == nullptr ? std::string_view() : std::string_view(text);
    if (text == nullptr)
      put_line("/DPI " + plat::fmt_i(plat::nint(kDpi), 10) + " def");
    else if (portrait && line == kLandscapeTranslate)
      put_line("   .25 72 mul 10.75 72 mul translate");
    else if (portrait && line == kLandscapeRotate)
      put_line("   -90 rotate");
    else
      put_line(text);
  }

  clear_line();
  d.last_font = 1;
  d.last_pen = 1;
  KPSPRS();
}

void KpsDriver::dvplot(float x, float y, int ipen) {
  Driver& d = drv();
  int pos = 0;
  switch (ipen) {
    case 3:
      KPSOUT(-1, pos);
      KPSMOV(x, y);
      break;
    case 2:
      line_out(d, d.sta.width, pos);
      draw_to(d, x, y);
      break;
    case -999:
      if (d.sta.page == 0) break;
      KPSOUT(-1, pos);
      put_line(" showpage");
      d.sta.pending = 1;
      // PAGEPREP of the next page sets size 14 and angle 90 again.
      d.sta.height = 0.0f;
      d.sta.angle = 90.0f;
      break;
    case 999: {
      if (d.sta.pending == 0) {
        KPSOUT(-1, pos);
        put_line(" showpage");
      }
      put_line("%");
      put_line("% " + std::string(58, '='));
      put_line("% ===== Here follows the postscript \"trailer\" section: =====");
      put_line("%");
      put_line("%%Trailer");
      put_line("  end");
      put_line("  SAVEBEG restore");
      put_line("%%Pages:" + full_i(d.sta.page, 3));
      std::string fonts = "%%DocumentFonts:";
      for (int i = 0; i < d.sta.nfonts; ++i) {
        bool found = false;
        std::string work(kLineColumns, ' ');
        int ifont = d.sta.fonts[i];
        font_lookup(2, found, work, ifont);
        if (!found) continue;
        const std::string nm = trimmed(work);
        if (fonts.size() + nm.size() > 131) break;
        fonts += " " + nm;
      }
      put_line(fonts);
      // The file is whole: closed here, so that a run reports its plot file
      // only after a close that succeeded (a failing close ends the run).
      CLSDEL(d.sta.unit, "KEEP");
      break;
    }
    default:
      break;
  }
}

void KpsDriver::dvsymb(PLTREC& plot, float x, float y, float height, const std::int32_t* itext, float angle,
                       int nchar) {
  int pos = 0;
  KPSOUT(-1, pos);
  if (nchar == 0) WOE(0);
  if (nchar > 0) {
    std::string work(kLineColumns, ' ');
    HUNPK(1, std::min(nchar, kLineColumns), itext, work);
    cymbl2(plot, x, y, height, work, angle, nchar, 0, 0, false);
  } else {
    cymbl2(plot, x, y, height, " ", angle, nchar, itext[0], 0, false);
  }
}

void KpsDriver::cymbl2(PLTREC& p, float xx, float yy, float height, std::string_view text, float angle, int nchar,
                       int isymbl, int nfill, bool center) {
  Driver& d = drv();
  const SymbolSpot at = symbol_spot(p, xx, yy, height, angle);
  const float h = at.height, x = at.x, y = at.y, ang = at.angle;
  if (h != d.sta.height) {
    d.sta.height = h;
    const int n = plat::nint(h * 108.0f / kDpi);
    const int size = n >= 999 ? 144 : n + 1;
    int pos = 0;
    KPSOUT(-1, pos);
    put_line("/NOWSIZE" + full_i(size, 4) + " def   NOWCHAR");
  }
  if (nchar > 0) {
    KPSTXT(ang, center, text.substr(0, std::min<std::size_t>(static_cast<std::size_t>(nchar), text.size())), x, y);
  } else if (nchar < 0) {
    if (!OFFPAG(xx, yy)) SYMSTK(xx, yy, h, isymbl, nfill);
  } else {
    WOE(0);
  }
  dvplot(x, y, 3);
}

void KpsDriver::newpen(int n) {
  Driver& d = drv();
  int pos = 0;
  d.pen_follows = true;
  KPSOUT(-1, pos);
  d.pen_follows = false;
  pen_line(n);
  d.last_pen = n;
  KPSOUT(-1, pos);
}

void KpsDriver::dvfnam(int mode, bool& found, std::string& name, int& ifont) { font_lookup(mode, found, name, ifont); }

void KpsDriver::dvfont(int ifont) {
  Driver& d = drv();
  int pos = 0;
  d.font_follows = true;
  KPSOUT(-1, pos);
  d.font_follows = false;
  font_line(ifont);
  d.last_font = ifont;
  KPSSTA& s = d.sta;
  if (std::find(s.fonts, s.fonts + s.nfonts, ifont) == s.fonts + s.nfonts && s.nfonts < kFontSlots)
    s.fonts[s.nfonts++] = ifont;
}

void KpsDriver::dvcsiz(float&, bool) {}

// ---------------------------------------------------------------- internals

void KPSOUT(int need, int& pos) { line_out(drv(), need, pos); }

void KPSCMD(int ix, int iy, char letter) { path_command(drv(), ix, iy, letter); }

void KPSTXT(float ang, bool center, std::string_view text_in, float x, float y) {
  Driver& d = drv();
  // Control characters would break the file's lines: they become blanks.
  std::string text(text_in);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';

  std::string_view proc = center ? "PCHS" : "PHS ";
  int pos = 0;
  if (std::fabs(ang) > 0.001f) {
    proc = center ? "PCRS" : "PRS ";
    if (std::fabs(ang - d.sta.angle) > 0.001f) {
      d.sta.angle = ang;
      KPSOUT(-1, pos);
      put_at(pos, " /NOWANGLE" + spaced_f(ang, 7, 2) + " def");
      KPSOUT(-1, pos);
    }
  }
  const int last = NBLAST(text);
  if (last == 0) return;
  KPSOUT(-1, pos);

  std::string l = "(";
  for (int i = 0; i < last; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c == '(' || c == ')' || c == '\\') l += '\\';
    l += c;
  }
  l.resize(kLineColumns, ' ');
  int p = NBLAST(l) + 1;
  if (p + 16 > kLineColumns) {
    l[114] = '|';
    p = 116;
  }
  l.resize(static_cast<std::size_t>(p - 1));
  l += ")";
  l += command(plat::nint(x), plat::nint(y), proc);
  // The line is empty here (KPSOUT has written it out).
  put_at(pos, l);
  KPSOUT(-1, pos);
}

void KPSPRS() {
  Driver& d = drv();
  d.open = false;
  d.written = false;
}

void KPSMOV(float x, float y) { move_to(Point{plat::nint(x), plat::nint(y)}); }

void KPSFLS() {
  Driver& d = drv();
  if (!d.open) return;
  d.open = false;
  if (!d.written && d.p[d.b] == d.p[d.a]) return;
  KPSCMD(d.p[d.b].x, d.p[d.b].y, 'S');
  d.p[d.a] = d.p[d.b];
  d.written = false;
}

void KPSDRW(float x, float y) { draw_to(drv(), x, y); }

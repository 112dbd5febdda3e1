/*
 * Draws a graphics screen in memory, one palette index per pixel, with a grid of the characters
 * painted kept beside it; all of it stands in the one Screen record that scr() gives.
 * set_video_mode picks from KESTR_SCREEN where the picture goes and resets the drawing state, and
 * the drawing calls then change only that record. The picture reaches the window or a page file
 * when read_keyboard calls present(), before it waits for Enter. Lines and stroke-font text pass
 * through view_line, which adds the view origin, to screen_line; dot text is painted by cell and
 * ignores the origin. A stroke font must be registered and then selected before out_gtext draws.
 */
#include "platform/graphics/graphics.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/edit.hpp"
#include "platform/environ.hpp"
#include "platform/graphics/backend.hpp"
#include "platform/graphics/textfont.hpp"
#include "platform/platform.hpp"

namespace gfx {
namespace {

constexpr int kCellW = 8;
constexpr int kCellH = 16;
constexpr std::int64_t kMargin = 1024;  // lines are cut to the screen widened by this
constexpr std::uintmax_t kFontFileLimit = 1 << 20;

constexpr std::uint8_t kPalette[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                          {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                          {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                          {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

enum class Sink { Memory, Window, Png };

// enter_graphics sets w, h, px, rows, cols and grid together, and they must agree: px holds w * h
// bytes, grid rows * cols characters. Leaving graphics keeps them, so code that needs a live
// screen tests the graphics flag.
struct Screen {
  // The graphics mode's monitor and size.
  int monitor = kColourMonitor;
  // The size that the next graphics mode will take; w and h below belong to the mode already set,
  // so a change here does not disturb a screen in use.
  int width = 640;
  int height = 480;
  // The mode in force.
  bool graphics = false;
  int mode = kTextC80;
  Sink sink = Sink::Memory;
  std::string png_dir;
  // enter_graphics leaves this count alone, so the page numbers go on across mode changes.
  int png_pages = 0;    // pages written in this run
  std::string failure;  // why the last graphics mode could not be set
  int w = 0, h = 0;     // the screen of the graphics mode set
  std::vector<std::uint8_t> px;
  std::uint8_t palette[16][3] = {};
  std::int32_t background = 0;
  int text_colour = 15;
  int colour = 15;
  std::int64_t ox = 0, oy = 0;  // view origin
  std::int64_t cx = 0, cy = 0;  // current point, view coordinates
  // Counted from 1. The position may lie outside the grid; out_text paints only cells that exist.
  std::int64_t row = 1, col = 1;
  bool wrap = true;
  std::uint16_t style = kSolid;
  int rows = 0, cols = 0;
  std::string grid;
  // Stroke font.
  std::vector<Glyph> font;
  // True only after set_font succeeds on the registered font; replacing or dropping the font
  // clears it. nh and nw count only while it is true.
  bool selected = false;
  int nh = 0, nw = 0;
  int pauses = 0;
};

Screen& scr() { return plat::module_record<Screen>(); }

// A sum can overflow only when both operands have the same sign, so the sign of b tells which
// limit to give: INT64_MAX plus 1 stays INT64_MAX.
std::int64_t sat_add(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

// Pixels off the screen are dropped. The mask keeps each stored index within 0 to 15 (17 becomes
// 1), which screen_rgb relies on when it indexes the palette.
void light(std::int64_t x, std::int64_t y, int index) {
  Screen& s = scr();
  if (x < 0 || y < 0 || x >= s.w || y >= s.h) return;
  s.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w) + static_cast<std::size_t>(x)] =
      static_cast<std::uint8_t>(index & 15);
}

// Cuts the segment to the rectangle [lo, hi] in both axes; false when
// nothing of it is inside.
bool cut(double& x0, double& y0, double& x1, double& y1, double xlo, double xhi, double ylo, double yhi) {
  // A point of the segment is start + t * (dx, dy) with t from 0 to 1; each edge raises t0 or
  // lowers t1. From x = -10 to 10 with xlo = 0, the first edge has p = -20 and q = -10, so t0
  // becomes 0.5 and the new start is x = 0.
  const double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xlo, xhi - x0, y0 - ylo, yhi - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so there is no crossing to divide for: it is wholly
    // outside, or the edge sets no limit.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  // Both ends are worked out before either is stored, since the parameters are references and the
  // second end still needs the old start.
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  const double bx = x0 + t1 * dx, by = y0 + t1 * dy;
  x0 = ax;
  y0 = ay;
  x1 = bx;
  y1 = by;
  return true;
}

// The line between two screen pixels (physical coordinates), both ends lit.
void screen_line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int index) {
  Screen& s = scr();
  // Inclusive limits: a screen 640 wide gives -1024 to 1663.
  const std::int64_t xlo = -kMargin, xhi = s.w - 1 + kMargin;
  const std::int64_t ylo = -kMargin, yhi = s.h - 1 + kMargin;
  auto outside = [&](std::int64_t x, std::int64_t y) { return x < xlo || x > xhi || y < ylo || y > yhi; };
  // Lines within the widened area are walked exactly as given, free of floating-point rounding.
  // Farther ends are cut first; that bounds the number of steps below and keeps 2 * e from
  // overflowing on saturated coordinates.
  if (outside(x0, y0) || outside(x1, y1)) {
    double a = static_cast<double>(x0), b = static_cast<double>(y0);
    double c = static_cast<double>(x1), d = static_cast<double>(y1);
    if (!cut(a, b, c, d, static_cast<double>(xlo), static_cast<double>(xhi), static_cast<double>(ylo),
             static_cast<double>(yhi)))
      return;
    x0 = plat::nint(a);
    y0 = plat::nint(b);
    x1 = plat::nint(c);
    y1 = plat::nint(d);
  }
  const std::int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
  // Bresenham's method with dy held negative, so one error term serves all directions. From (0,0)
  // to (3,1), dx = 3, dy = -1 and e starts at 2; the pixels are (0,0), (1,0), (2,1), (3,1).
  const std::int64_t dy = -(y1 > y0 ? y1 - y0 : y0 - y1);
  const std::int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  std::int64_t e = dx + dy, x = x0, y = y0;
  // As light() does it, with the screen's fields held for the whole line.
  std::uint8_t* const px = s.px.data();
  const std::int64_t w = s.w, h = s.h;
  const unsigned style = s.style;
  const auto colour = static_cast<std::uint8_t>(index & 15);
  // Each line starts the style pattern at its top bit.
  int bit = 15;
  for (;;) {
    if (((style >> bit) & 1) != 0 && x >= 0 && y >= 0 && x < w && y < h)
      px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = colour;
    // Counts down and wraps from 0 to 15. Pixels in the margin use up pattern bits too, though
    // they are not stored.
    bit = (bit + 15) & 15;
    // Tested after the pixel is handled, so the last pixel is included and a line of one point
    // still gives one pixel.
    if (x == x1 && y == y1) break;
    const std::int64_t e2 = 2 * e;
    if (e2 >= dy) {
      e += dy;
      x += sx;
    }
    if (e2 <= dx) {
      e += dx;
      y += sy;
    }
  }
}

// Adds the view origin. The sums saturate, so a far coordinate stays far instead of wrapping round
// onto the screen.
void view_line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  Screen& s = scr();
  screen_line(sat_add(x0, s.ox), sat_add(y0, s.oy), sat_add(x1, s.ox), sat_add(y1, s.oy), s.colour);
}

void blank_grid() {
  Screen& s = scr();
  s.grid.assign(static_cast<std::size_t>(s.rows) * static_cast<std::size_t>(s.cols), ' ');
}

// The cell must lie within the grid, because the store into grid below is not checked; out_text
// tests this first. Row 2, column 3 has its top left pixel at (16, 16).
void paint_cell(std::int64_t row, std::int64_t col, char c) {
  Screen& s = scr();
  const std::int64_t x0 = (col - 1) * kCellW, y0 = (row - 1) * kCellH;
  // The whole cell is cleared to index 0 first, so a character replaces the one before it.
  for (int y = 0; y < kCellH; ++y)
    for (int x = 0; x < kCellW; ++x) light(x0 + x, y0 + y, 0);
  const std::uint8_t* g = detail::dot_glyph(static_cast<unsigned char>(c));
  // A glyph is five column bytes with bit 0 at the top. Each dot is two pixels high: gy = 6 fills
  // pixel rows 13 and 14 of the cell, leaving rows 0 and 15 blank.
  for (int gx = 0; gx < 5; ++gx)
    for (int gy = 0; gy < 7; ++gy)
      if ((g[gx] >> gy) & 1) {
        light(x0 + 1 + gx, y0 + 1 + 2 * gy, s.text_colour);
        light(x0 + 1 + gx, y0 + 2 + 2 * gy, s.text_colour);
      }
  // Characters outside printable ASCII are kept as blanks, whatever was painted, so text_row gives
  // printable text only.
  s.grid[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(s.cols) + static_cast<std::size_t>(col - 1)] =
      (c >= 32 && c <= 126) ? c : ' ';
}

// Leaves graphics: the window closes.
void leave_graphics() {
  Screen& s = scr();
  // The sink is tested before it is reset below. Only the window goes; the connection stays for a
  // later graphics mode.
  if (s.sink == Sink::Window) detail::x_close_window();
  s.graphics = false;
  s.sink = Sink::Memory;
}

// Where the pixels of a graphics mode go; false when the mode must fail,
// WHY then saying why.
bool choose_sink(Sink& sink, std::string& dir, std::string& why) {
  // An unset variable and an empty one mean the same here.
  const std::string v = plat::env("KESTR_SCREEN").value_or("");
  const std::string setting = "KESTR_SCREEN=" + v + ": ";
  std::string x_why;
  if (v.empty()) {
    // Without a setting, a display that cannot be used is no failure: the screen is kept in memory
    // and the reason is dropped. The x11 setting below fails instead.
    sink = detail::x_connect(x_why) ? Sink::Window : Sink::Memory;
    return true;
  }
  if (v == "x11") {
    sink = Sink::Window;
    if (detail::x_connect(x_why)) return true;
    why = setting + x_why;
    return false;
  }
  if (v == "none") {
    sink = Sink::Memory;
    return true;
  }
  if (v.compare(0, 4, "png:") == 0) {
    dir = v.substr(4);
    if (dir.empty()) {
      why = "KESTR_SCREEN=png: names no folder for the pages";
      return false;
    }
    // The folder is checked when the mode is set, so a bad one is told then and not at the first
    // page. ENOTDIR is given by hand because a stat that succeeds leaves no errno for it.
    struct stat sb;
    int err = 0;
    if (::stat(dir.c_str(), &sb) != 0)
      err = errno;  // NOLINT(bugprone-branch-clone): each failing call leaves its own errno
    else if (!S_ISDIR(sb.st_mode))
      err = ENOTDIR;
    else if (::access(dir.c_str(), W_OK | X_OK) != 0)
      err = errno;
    if (err != 0) {
      why = setting + "the folder " + dir + ": " + std::strerror(err);
      return false;
    }
    sink = Sink::Png;
    return true;
  }
  if (v == "fail")
    why = setting + "no graphics mode, as this setting asks";
  else
    why = "KESTR_SCREEN=" + v +
          " is no setting: leave it unset or empty (a window when there is a display), or set x11, png:DIR, "
          "none or fail";
  return false;
}

bool enter_graphics() {
  Screen& s = scr();
  Sink sink = Sink::Memory;
  std::string dir;
  // Taken before s.sink is overwritten, as both the failure path and the change of sink need the
  // old state.
  const bool was_window = s.graphics && s.sink == Sink::Window;
  s.failure.clear();
  if (!choose_sink(sink, dir, s.failure)) {
    if (was_window || detail::x_connected()) detail::x_disconnect();
    return false;
  }
  // A window left from the former mode would go on showing an old picture once the pixels go
  // elsewhere.
  if (was_window && sink != Sink::Window) detail::x_close_window();
  s.sink = sink;
  s.png_dir = dir;
  s.graphics = true;
  s.mode = kGraphicsMode;
  s.w = s.width;
  s.h = s.height;
  s.px.assign(static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h), 0);
  // 48 is 16 colours of 3 bytes. The copy also undoes an earlier set_background, which changes
  // palette entry 0.
  std::copy(&kPalette[0][0], &kPalette[0][0] + 48, &s.palette[0][0]);
  s.background = 0;
  // Must be set before blank_grid, which takes its size from them. 640 by 480 gives 30 rows of 80
  // columns; a partial cell at the edge holds no text.
  s.rows = s.h / kCellH;
  s.cols = s.w / kCellW;
  blank_grid();
  s.ox = s.oy = s.cx = s.cy = 0;
  s.row = s.col = 1;
  s.wrap = true;
  s.style = kSolid;
  s.text_colour = 15;
  s.colour = 15;
  return true;
}

// Page 7 is page-007.png; from 1000 on the number simply grows wider.
std::string page_name(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "page-%03d.png", n);
  return buf;
}

// Shows the screen where it goes, as it stands.  Returns the page file
// written, "" when there is none.
std::string present() {
  Screen& s = scr();
  if (!s.graphics) return "";
  if (s.sink == Sink::Png) {
    // The count goes up before the name is made, so the first page is page-001.png.
    const std::string path = s.png_dir + "/" + page_name(++s.png_pages);
    if (int rc = detail::png_write(path, s.w, s.h, s.px, s.palette)) plat::fatal_io(rc);
    return path;
  }
  // The sink can still be Window after the connection is gone; the pixels then just stay in
  // memory.
  if (s.sink == Sink::Window && detail::x_connected()) detail::x_show(s.w, s.h, screen_rgb());
  return "";
}

bool window_shown() {
  const Screen& s = scr();
  return s.graphics && s.sink == Sink::Window && detail::x_has_window();
}

}  // namespace

// ---------------------------------------------------------------- modes
int set_video_mode(int mode) {
  // Returns the number of text rows, or 0 when the mode is unknown or graphics cannot be entered;
  // an unknown mode changes nothing.
  Screen& s = scr();
  switch (mode) {
    case kMaxResMode:
    case kGraphicsMode:
      if (!enter_graphics()) return 0;
      return s.rows;
    case kDefaultMode:
    case kTextBW80:
    case kTextC80:
    case kTextMono:
      leave_graphics();
      // The default mode is stored as the text mode it stands for, so video_config reports that
      // one.
      s.mode = mode == kDefaultMode ? kTextC80 : mode;
      return 25;
    default:
      return 0;
  }
}

VideoConfig video_config() {
  const Screen& s = scr();
  VideoConfig c;
  c.mode = s.mode;
  c.monitor = s.monitor;
  if (s.graphics) {
    c.xpixels = s.w;
    c.ypixels = s.h;
    c.textcols = s.cols;
    c.textrows = s.rows;
  } else {
    c.textcols = 80;
    c.textrows = 25;
  }
  return c;
}

// ---------------------------------------------------------------- drawing
void set_view_origin(std::int64_t x, std::int64_t y) {
  scr().ox = x;
  scr().oy = y;
}

void move_to(std::int64_t x, std::int64_t y) {
  scr().cx = x;
  scr().cy = y;
}

void line_to(std::int64_t x, std::int64_t y) {
  Screen& s = scr();
  // Outside graphics nothing is drawn, but the current point still moves.
  if (s.graphics) view_line(s.cx, s.cy, x, y);
  s.cx = x;
  s.cy = y;
}

void set_line_style(std::uint16_t mask) { scr().style = mask; }

// VALUE packs three 6-bit channels: red from bit 0, green from bit 8, blue from bit 16. Outside
// graphics it is only remembered, and the next graphics mode sets it back to 0.
std::int32_t set_background(std::int32_t value) {
  Screen& s = scr();
  const std::int32_t old = s.background;
  s.background = value;
  if (s.graphics) {
    auto channel = [value](int shift) {
      // Scales 0 to 63 onto 0 to 255, rounded: 63 gives 255 and 32 gives 8191 / 63 = 130. Pixels
      // of index 0 already drawn take the new colour when the screen is next shown.
      const int v = (value >> shift) & 0x3F;
      return static_cast<std::uint8_t>((v * 255 + 31) / 63);
    };
    s.palette[0][0] = channel(0);
    s.palette[0][1] = channel(8);
    s.palette[0][2] = channel(16);
  }
  return old;
}

int set_text_colour(int index) {
  const int old = scr().text_colour;
  scr().text_colour = index & 15;
  return old;
}

int set_colour(int index) {
  const int old = scr().colour;
  scr().colour = index & 15;
  return old;
}

// The text position, current point, view origin, colours and background all stay as they are.
void clear_screen() {
  Screen& s = scr();
  if (!s.graphics) return;
  std::fill(s.px.begin(), s.px.end(), 0);
  blank_grid();
}

// ---------------------------------------------------------------- text grid
void set_text_position(std::int64_t row, std::int64_t col) {
  scr().row = row;
  scr().col = col;
}

void out_text(std::string_view text) {
  Screen& s = scr();
  if (!s.graphics) return;
  for (char c : text) {
    // A character outside the grid is not painted but still moves the column on.
    if (s.row >= 1 && s.row <= s.rows && s.col >= 1 && s.col <= s.cols) paint_cell(s.row, s.col, c);
    s.col = sat_add(s.col, 1);
    // Past the last column the text goes on at column 1 of the next row. Nothing scrolls: rows
    // below the last are not painted. With wrapping off the column just keeps growing.
    if (s.wrap && s.col > s.cols) {
      s.col = 1;
      s.row = sat_add(s.row, 1);
    }
  }
}

// The screen shows no text cursor: its display and shape change nothing.
void display_cursor(bool /*on*/) {}
void set_text_cursor(int /*shape*/) {}
void wrap(bool on) { scr().wrap = on; }

// ---------------------------------------------------------------- fonts
bool parse_jhf(std::string_view text, std::vector<Glyph>& glyphs) {
  // Emptied at once and filled only on success, so a refused text leaves no partial font.
  glyphs.clear();
  std::vector<std::string> lines;
  {
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t e = text.find('\n', pos);
      if (e == std::string_view::npos) e = text.size();
      std::string l(text.substr(pos, e - pos));
      if (!l.empty() && l.back() == '\r') l.pop_back();
      // Lines of nothing but spaces are dropped, so they neither start a glyph nor continue one.
      if (l.find_first_not_of(' ') != std::string::npos) lines.push_back(std::move(l));
      pos = e + 1;
    }
  }
  std::vector<Glyph> out;
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string& head = lines[i++];
    // A head line has five characters that are not looked at, a count of three, then data. The
    // limit of 96 glyphs covers the codes 32 to 127, which out_gtext maps to them in order.
    if (head.size() < 8 || out.size() >= 96) return false;
    int count = 0;
    const std::string field = head.substr(5, 3);
    if (plat::read_int(field, count) != 0 || count < 1) return false;
    // The count includes the first pair, the side margins: a count of 3 needs 6 characters, the
    // margins and two more pairs. Data short of that is taken from the lines that follow.
    const std::size_t need = static_cast<std::size_t>(count) * 2;
    std::string data = head.substr(8);
    while (data.size() < need && i < lines.size()) data += lines[i++];
    if (data.size() < need) return false;
    // Only spaces may follow the counted pairs, so a count that is too small is refused.
    if (data.find_first_not_of(' ', need) != std::string::npos) return false;
    Glyph g;
    std::vector<std::pair<int, int>> stroke;
    for (std::size_t k = 0; k < need; k += 2) {
      const char a = data[k], b = data[k + 1];
      // This pair lifts the pen and ends a stroke. It must be tested before the range check, which
      // would refuse its space.
      if (k > 0 && a == ' ' && b == 'R') {
        if (!stroke.empty()) g.strokes.push_back(std::move(stroke));
        stroke.clear();
        continue;
      }
      if (a < '!' || a > '~' || b < '!' || b > '~') return false;
      if (k == 0) {
        // Coordinates are distances from the letter R: 'M' is -5, 'R' is 0, 'W' is 5.
        g.left = a - 'R';
        g.right = b - 'R';
      } else {
        stroke.emplace_back(a - 'R', b - 'R');
      }
    }
    // The last stroke has no pen lift after it.
    if (!stroke.empty()) g.strokes.push_back(std::move(stroke));
    out.push_back(std::move(g));
  }
  if (out.empty()) return false;
  glyphs = std::move(out);
  return true;
}

int register_fonts(std::string_view name) {
  const std::string path = plat::resolve_existing(name);
  if (path.empty()) return -1;
  struct stat sb;
  // Only a regular file is read, since a FIFO or a device might block or never end.
  if (::stat(path.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode) ||
      static_cast<std::uintmax_t>(sb.st_size) > kFontFileLimit)
    return -1;
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  // Checked again on what was read, as the file may have grown since its status was taken.
  if (text.size() > kFontFileLimit) return -1;
  std::vector<Glyph> glyphs;
  if (!parse_jhf(text, glyphs)) return -1;
  // Reached only with a complete font, so a failed call leaves the former font and its selection
  // in force. A new one has to be selected anew.
  Screen& s = scr();
  s.font = std::move(glyphs);
  s.selected = false;
  return 1;
}

void unregister_fonts() {
  Screen& s = scr();
  s.font.clear();
  s.selected = false;
}

int set_font(std::string_view opt) {
  Screen& s = scr();
  if (s.font.empty()) return -1;
  // Sizes are gathered in locals, so a refused option string leaves the earlier selection alone.
  // "t'modern'h16w9b" selects height 16 and width 9; letters count in either case.
  int nh = 0, nw = 0;
  bool face_ok = true;
  std::size_t i = 0;
  auto number = [&](int& v) {
    std::size_t j = i;
    while (j < opt.size() && opt[j] >= '0' && opt[j] <= '9') ++j;
    // One to three digits, so a size is at most 999; 0 is refused below.
    if (j == i || j - i > 3) return false;
    v = 0;
    for (std::size_t k = i; k < j; ++k) v = v * 10 + (opt[k] - '0');
    i = j;
    return v >= 1;
  };
  while (i < opt.size()) {
    const char c = opt[i];
    if (c == ' ') {
      ++i;
      continue;
    }
    const char l = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    ++i;
    if (l == 't') {
      if (i >= opt.size() || opt[i] != '\'') return -1;
      const std::size_t e = opt.find('\'', i + 1);
      if (e == std::string_view::npos) return -1;
      std::string face(opt.substr(i + 1, e - i - 1));
      for (char& f : face)
        if (f >= 'A' && f <= 'Z') f = static_cast<char>(f + 32);
      face_ok = face == "modern";
      i = e + 1;
    } else if (l == 'h') {
      if (!number(nh)) return -1;
    } else if (l == 'w') {
      if (!number(nw)) return -1;
    } else if (l != 'b') {
      return -1;
    }
  }
  // Height and width are both required; the face may be left out, and b is accepted without
  // effect.
  if (!face_ok || nh == 0 || nw == 0) return -1;
  s.selected = true;
  s.nh = nh;
  s.nw = nw;
  return 0;
}

void out_gtext(std::string_view text) {
  Screen& s = scr();
  if (!s.selected) return;
  // 30 glyph units make the full height. With nh = 30 and nw = 20 the scale is 1: a glyph's y of
  // -21 lands on the current point's y and 9 lands 30 below it, while the middle of its margins
  // lands 10 to the right.
  const double sc = s.nh / 30.0;
  std::int64_t ix = s.cx;
  const std::int64_t iy = s.cy;
  for (char ch : text) {
    const int code = static_cast<unsigned char>(ch);
    const std::size_t k = static_cast<std::size_t>(code - 32);
    if (s.graphics && code >= 32 && k < s.font.size()) {
      const Glyph& g = s.font[k];
      const double mid = (g.left + g.right) / 2.0;
      for (const auto& stroke : g.strokes) {
        std::int64_t px = 0, py = 0;
        for (std::size_t v = 0; v < stroke.size(); ++v) {
          const std::int64_t x = sat_add(ix, plat::nint(s.nw / 2.0 + (stroke[v].first - mid) * sc));
          const std::int64_t y = sat_add(iy, plat::nint(s.nh + (stroke[v].second - 9) * sc));
          if (v > 0) view_line(px, py, x, y);
          // A stroke of one point has no segment, so it is drawn as a dot.
          if (stroke.size() == 1) view_line(x, y, x, y);
          px = x;
          py = y;
        }
      }
    }
    // Every character moves on by the same width, with a glyph or without, which keeps the advance
    // equal to gtext_width.
    ix = sat_add(ix, s.nw);
  }
  s.cx = ix;
  s.cy = iy;
}

int gtext_width(std::string_view text) {
  const Screen& s = scr();
  if (!s.selected) return 0;
  return static_cast<int>(text.size()) * s.nw;
}

// ---------------------------------------------------------------- the pause
void read_keyboard() {
  Screen& s = scr();
  plat::flush_console();
  // Key presses made before the pause do not end it.
  if (s.graphics && s.sink == Sink::Window && detail::x_connected()) detail::x_events(false);
  const std::string file = present();
  ++s.pauses;
  if (!window_shown()) {
    // Nothing on the screen tells the operator that the run waits.
    const std::string page = "page " + std::to_string(s.pauses);
    plat::tell_apart((file.empty() ? page + " shown nowhere" : page + " written to " + file) +
                     ": press Enter to go on");
  }
  std::string line;
  for (;;) {
    // Asked again in each round, because the window can go during the pause; a record from unit 5
    // then ends it.
    if (!window_shown()) {
      plat::read_line(plat::kInputUnit, line);  // at the end of input: at once
      return;
    }
    const detail::WindowEvent ev = detail::x_events(true);
    if (ev != detail::WindowEvent::Nothing) return;
    // The window can be gone without a Closed event; the next round then turns to standard input.
    if (!detail::x_has_window()) continue;
    if (!plat::input_ended()) {
      // False means that the window's descriptor is ready, and its events are handled at the top
      // of the loop. A line read ends the pause, but the end of input does not while a window is
      // shown.
      if (plat::wait_input(detail::x_fd())) {
        if (plat::read_line(plat::kInputUnit, line) == 0) return;
      }
      continue;
    }
    // Standard input has ended: only the window ends the pause.
    pollfd p{detail::x_fd(), POLLIN, 0};
    // Only waits, starting again after a signal; the events are handled in the next round.
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
  }
}

// ---------------------------------------------------------------- tests
void set_test_screen(int monitor, int width, int height) {
  Screen& s = scr();
  s.monitor = monitor;
  s.width = width;
  s.height = height;
}

// Gives the palette index, not a colour, and -1 off the screen or outside graphics.
int pixel(int x, int y) {
  const Screen& s = scr();
  if (!s.graphics || x < 0 || y < 0 || x >= s.w || y >= s.h) return -1;
  return s.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w) + static_cast<std::size_t>(x)];
}

// Three bytes per pixel, row by row, in the palette as it stands now: 640 by 480 gives 921600
// bytes.
std::vector<std::uint8_t> screen_rgb() {
  const Screen& s = scr();
  std::vector<std::uint8_t> out;
  out.reserve(s.px.size() * 3);
  for (std::uint8_t p : s.px) out.insert(out.end(), s.palette[p], s.palette[p] + 3);
  return out;
}

int screen_width() { return scr().w; }
int screen_height() { return scr().h; }

// Rows count from 1, and trailing blanks are kept, so the result is a full row of cols characters.
// The grid outlives the graphics mode and can still be asked after it.
std::string text_row(int row) {
  const Screen& s = scr();
  if (row < 1 || row > s.rows) return "";
  return s.grid.substr(static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(s.cols),
                       static_cast<std::size_t>(s.cols));
}

int pause_count() { return scr().pauses; }
const std::string& mode_failure() { return scr().failure; }
const std::vector<Glyph>& registered_glyphs() { return scr().font; }
std::int64_t current_x() { return scr().cx; }
std::int64_t current_y() { return scr().cy; }
int text_colour() { return scr().text_colour; }
int colour() { return scr().colour; }
bool in_graphics() { return scr().graphics; }

}  // namespace gfx

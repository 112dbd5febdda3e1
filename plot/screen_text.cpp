// Text on the screen: in the stroke font "Modern" from MODERN.FON when one
// can be registered, else in the text grid.
#include <algorithm>
#include <cstdint>
#include <string>

#include "lib/lunsubs.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/environ.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/platform.hpp"
#include "plot/fontnames.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plot/screen.hpp"
#include "plot/screen_state.hpp"
#include "plot/symstk.hpp"

namespace {

// GETENV blank-fills the value to this width and refuses a longer one with N = -2 instead of
// cutting it.
constexpr std::size_t kValueLength = 128;

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// NBLAST gives the position of the last non-blank, used here as the length to keep; an all-blank
// string becomes empty.
std::string trimmed(std::string_view s) { return std::string(s.substr(0, static_cast<std::size_t>(NBLAST(s)))); }

// A directory value without a final ";" and then without a final "\" or
// "/"; SEP is "\" when the value holds one, else "/".
std::string directory(const std::string& value, std::string& sep) {
  // The ";" goes first because it may hide a slash: `C:\FONTS\;` becomes `C:\FONTS`. SEP is looked
  // up in the untouched value, so `C:\` still yields "\" although the result is just `C:`.
  std::string d = trimmed(value);
  if (!d.empty() && d.back() == ';') d.pop_back();
  if (!d.empty() && (d.back() == '\\' || d.back() == '/')) d.pop_back();
  sep = value.find('\\') != std::string::npos ? "\\" : "/";
  return d;
}

bool blank(const std::string& v) { return NBLAST(v) == 0; }

// Up to three digits, left-justified; the run ends on a wider number.
std::string option_number(int v) {
  if (v < 0 || v >= 1000) WOE(0);
  return std::to_string(v);
}

// The whole TEXT, blank-padded, is WORD.
bool is_word(std::string_view text, std::string_view word) {
  return trimmed(text) == word && text.size() >= word.size();
}

}  // namespace

// N reports the outcome: the length when the variable fits, 0 when it is set but empty, -1 when it
// is not set and -2 when it is too long. In the last three cases VALUE is all blanks. The name
// ends at its first blank and is cut to 32 characters.
void GETENV(std::string_view name_in, std::string& value, int& n) {
  std::string_view name = name_in.substr(0, std::min(name_in.find(' '), name_in.size()));
  name = name.substr(0, std::min<std::size_t>(name.size(), 32));
  value.assign(kValueLength, ' ');
  const std::optional<std::string> v = plat::env(name);
  if (!v) {
    n = -1;
    return;
  }
  if (v->size() > kValueLength) {
    n = -2;
    return;
  }
  n = static_cast<int>(v->size());
  value.replace(0, v->size(), *v);
}

// Tries the bare file name first, then the directory in MSFONTS, or the EXES directory under
// KSROOT when MSFONTS is unset, blank or too long. Every early return leaves REGISTERED false,
// which keeps the callers on the text grid. Once it is true the search is skipped and just the
// size is selected anew.
void MSFNT(float height, bool debug, bool& registered, std::int16_t& nh, std::int16_t& nw, float factor, float fixy) {
  if (!registered && gfx::register_fonts("MODERN.FON") <= 0) {
    std::string v;
    int n = 0;
    std::string name;
    std::string sep;
    GETENV("MSFONTS", v, n);
    const std::string u = trimmed(upper(v));
    // A user can turn the stroke font off by name; this must come before the value is taken as a
    // directory.
    if (n >= 0 && (u == "NONE" || u == "NO")) return;
    if (n > 0 && !blank(v)) {
      name = directory(v, sep) + sep + "MODERN.FON";
    } else {
      GETENV("KSROOT", v, n);
      if (n <= 0 || blank(v)) return;
      name = directory(v, sep) + sep + "EXES" + sep + "MODERN.FON";
    }
    if (gfx::register_fonts(name) <= 0) {
      if (debug) {
        plat::write_record(MSGUNT(), " MSFNT could not register:");
        plat::write_record(MSGUNT(), " " + name);
      }
      return;
    }
  }
  // The height is held at 5 or more, and the width follows from the rounded height. Height 12 with
  // FACTOR 1.2 and FIXY 0.5 gives 14 and 7, hence the option string "t'Modern'h14w7b".
  const int h = std::max(plat::nint(height * factor), 5);
  const int w = plat::nint(static_cast<float>(h) * fixy);
  const std::string opt = "t'Modern'h" + option_number(h) + "w" + option_number(w) + "b";
  nh = static_cast<std::int16_t>(h);
  nw = static_cast<std::int16_t>(w);
  if (gfx::set_font(opt) == 0) registered = true;
}

// Works in four steps: the cell size, the angle reduced to 0 or 90 with X and Y shifted to match,
// the start of the first letter (XT, YT), and its conversion to pixels or to a row and column. The
// shifted X and Y are returned too, since cymbl2 leaves the pen there.
TextPlace place_text(const TextSpot& s) {
  TextPlace t;
  float x = s.x, y = s.y;
  const float nf = static_cast<float>(s.n);
  float cw, ch, cv, r;
  if (s.font) {
    cw = static_cast<float>(s.nw);
    ch = static_cast<float>(s.nh);
    cv = 0.7f * static_cast<float>(s.nh);
    r = static_cast<float>(s.maxy + 1) / static_cast<float>(s.maxx + 1);
  } else {
    // A character cell is a whole number of pixels.
    const int cell_w = (s.maxx + 1) / s.cols;
    // Integer division, so the mode 8 term matters: with maxy 347 and 25 rows it gives 350 / 25 =
    // 14, where 348 / 25 would give 13. dvcsiz uses the same formula, and the two must agree.
    const int cell_h = (s.mode == 8 ? s.maxy + 3 : s.maxy + 1) / s.rows;
    cw = static_cast<float>(cell_w);
    ch = static_cast<float>(cell_h);
    cv = ch;
    r = 1.0f;
  }
  // Spacing of stacked letters as a share of the font height; letters nearly as wide as high get
  // the larger share.
  const float f = s.nw + 1 >= s.nh ? 0.95f : 0.85f;
  const float w = s.font ? s.width : nf * cw;
  bool c = s.center;
  float a2 = s.a;
  // A centred number at 90 degrees is laid flat, so that it reads across. Left of 0.7 EXTX it ends
  // at X; further right it starts at X - Q.
  if (s.a == 90.0f && s.center && s.number) {
    c = false;
    a2 = 0.0f;
    const float q = s.font ? ch : 1.5f * cw;
    if (s.landscape) {
      y = y - 0.5f * cv;
      x = x < 0.7f * s.extx ? x - w : x - q;
    } else if (!(x < 0.7f * s.extx)) {
      // The portrait branch below subtracts the width itself, so W is added here to cancel it: X -
      // Q + W - W leaves X - Q. On the left side that subtraction is all that is needed.
      x = x - q + w;
    }
  } else if (s.a == 180.0f) {
    a2 = 0.0f;
    y = y - cv * r;
    if (!s.center) x = x - w;
  } else if (s.a == 270.0f) {
    // Handled as 90 degrees from a shifted start, so the letters are still stacked from top to
    // bottom.
    a2 = 90.0f;
    x = x + cw;
    if (!s.center) y = y - nf * ch * (s.font ? f : 1.0f);
  }
  const float l = nf * ch, lw = nf * cw;
  float xt, yt;
  if (a2 == 90.0f) {
    if (s.font) {
      xt = x - cw;
      yt = c ? y + 0.5f * f * l : y + f * l;
    } else {
      // XT and YT are the middle of the first cell. Four letters of height 16 at y = 100, not
      // centred, start at 100 - 8 + 64 = 156 and fill 100 to 164.
      xt = x - 0.5f * cw;
      yt = c ? y + 0.5f * l - 0.5f * ch : y - 0.5f * ch + l;
    }
  } else if (s.landscape) {
    if (s.font) {
      xt = c ? x - 0.5f * w : x;
      yt = y + ch;
    } else {
      xt = c ? x - 0.5f * lw : x;
      xt = xt + 0.5f * cw;
      yt = y + 0.5f * cv;
    }
  } else {
    if (s.font) {
      yt = y + ch - cv;
      xt = c ? x - 0.5f * w : x - w;
    } else {
      yt = y - 0.5f * cv;
      xt = c ? x - 0.5f * lw : x + 0.5f * cw - lw;
    }
  }
  t.x = x;
  t.y = y;
  t.vertical = a2 == 90.0f;
  if (s.font) {
    t.ix = plat::nint(xt);
    // Pixel rows are passed as negative heights, hence the sign change. A vertical text that would
    // start above the top edge is moved down to it.
    t.iy = -static_cast<std::int64_t>(plat::nint(yt));
    if (t.vertical) {
      t.step = plat::nint(static_cast<float>(s.nh) * f);
      t.iy = std::max<std::int64_t>(t.iy, -s.maxy);
    }
  } else {
    t.col =
        static_cast<std::int64_t>(plat::nint(static_cast<float>(s.cols) * xt / static_cast<float>(s.maxx + 1) + 0.1f)) +
        1;
    // YT grows upward while rows count downward: with 30 rows and maxy 479, YT 448 gives 30 - 28 =
    // row 2.
    t.row = plat::nint(static_cast<float>(s.rows) - static_cast<float>(s.rows) * yt / static_cast<float>(s.maxy + 1));
    if (t.vertical) t.row = std::max<std::int64_t>(t.row, 1);
  }
  return t;
}

// A negative NCHAR draws marker ISYMBL through SYMSTK; a positive one writes up to that many
// characters of TEXT. Both ways end with a pen-up move, to the marker's centre or to the position
// place_text returned.
void ScreenDriver::cymbl2(PLTREC& p, float xx, float yy, float height, std::string_view text, float angle, int nchar,
                          int isymbl, int nfill, bool center) {
  SCRREC& s = scrrec();
  if (s.registered) gfx::set_colour(s.text_colour);
  if (s.page == 0) s.page = 1;
  const SymbolSpot at = symbol_spot(p, xx, yy, height, angle);
  const float h = at.height, a = at.angle;
  float x = at.x, y = at.y;
  if (nchar < 0) {
    if (!OFFPAG(xx, yy)) SYMSTK(xx, yy, h, isymbl, nfill);
  } else {
    if (nchar == 0) WOE(0);
    // Has to run before the spot is filled: MSFNT renews NH and NW, and gtext_width measures with
    // the font now selected.
    if (s.registered && plat::nint(1.2f * h) != s.nh) MSFNT(h, false, s.registered, s.nh, s.nw, s.factor, s.fixy);
    p.CHHGT = h;
    std::size_t n = std::min(static_cast<std::size_t>(nchar), text.size());
    std::string b(text.substr(0, n));
    // The test is on the whole TEXT, not on its first NCHAR characters, and the short form
    // replaces B whatever NCHAR was: "velocity" becomes "vel" and "displacement" becomes "disp". N
    // is therefore taken again afterwards.
    for (std::string_view word : {"acceleration", "ACCELERATION", "velocity", "VELOCITY"})
      if (is_word(text, word)) b = std::string(word.substr(0, 3));
    for (std::string_view word : {"displacement", "DISPLACEMENT"})
      if (is_word(text, word)) b = std::string(word.substr(0, 4));
    n = b.size();

    TextSpot spot;
    spot.landscape = p.LANDSCAPE;
    spot.font = s.registered;
    spot.x = x;
    spot.y = y;
    spot.a = a;
    spot.center = center;
    int ival = 0;
    float rval = 0.0f;
    spot.number = a == 90.0f && center && RDREAL(ival, rval, b) >= 1;
    spot.n = static_cast<int>(n);
    spot.width = s.registered ? static_cast<float>(gfx::gtext_width(b)) : 0.0f;
    spot.nh = s.nh;
    spot.nw = s.nw;
    spot.maxx = s.maxx;
    spot.maxy = s.maxy;
    spot.rows = s.text_rows;
    spot.cols = s.text_cols;
    spot.mode = s.video_mode;
    spot.extx = p.EXTX;
    const TextPlace t = place_text(spot);
    x = t.x;
    y = t.y;
    if (s.registered) {
      if (!t.vertical) {
        gfx::move_to(t.ix, t.iy);
        gfx::out_gtext(b);
      } else {
        std::int64_t iy = t.iy;
        for (std::size_t k = 0; k < n; ++k) {
          // A letter off the screen is skipped, but the position still advances, so the others
          // keep their places.
          if (-s.maxy <= iy && iy < 0) {
            gfx::move_to(t.ix, iy);
            gfx::out_gtext(b.substr(k, 1));
          }
          iy += t.step;
        }
      }
    } else if (!t.vertical) {
      gfx::set_text_position(t.row, t.col);
      gfx::out_text(b);
    } else {
      std::int64_t row = t.row;
      for (std::size_t k = 0; k < n; ++k) {
        if (1 <= row && row <= s.text_rows) {
          gfx::set_text_position(row, t.col);
          gfx::out_text(b.substr(k, 1));
        }
        ++row;
      }
    }
  }
  dvplot(x, y, 3);
  if (s.registered) gfx::set_colour(s.graphics_colour);
}

// Mode 2 turns a number into a name, blank-padded or cut to the length NAME came with, and finds
// font 1 alone. Any other mode turns a name into a number, which is 1 for every name; FOUND also
// accepts PostScript and stroke font names, so these fall back on the one screen font.
void ScreenDriver::dvfnam(int mode, bool& found, std::string& name, int& ifont) {
  found = false;
  if (mode == 2) {
    std::string v = "modern";
    v.resize(name.size(), ' ');
    name = v.substr(0, name.size());
    found = ifont == 1;
    return;
  }
  ifont = 1;
  const std::string n = trimmed(name);
  found = n == "modern" || n == "MODERN" || find_postscript_font(name) != 0 ||
          find_stroke_font(name, std::string_view::npos) != 0;
}

void ScreenDriver::dvfont(int ifont) {
  if (!scrrec().registered) return;
  bool found = false;
  std::string work(32, ' ');
  dvfnam(2, found, work, ifont);
}

// Replaces the wanted height by one the screen can show. With neither a font nor text rows the
// height stays as it came, and the row test also guards the division.
void ScreenDriver::dvcsiz(float& height, bool) {
  const SCRREC& s = scrrec();
  if (s.registered) {
    height = static_cast<float>(plat::nint(height));
  } else if (s.text_rows > 0) {
    // The height of a character cell, a whole number of pixels.
    const int cell_h = (s.video_mode == 8 ? s.maxy + 3 : s.maxy + 1) / s.text_rows;
    height = static_cast<float>(cell_h);
  }
}

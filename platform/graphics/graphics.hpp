// The suite's raster graphics layer: one 16-colour screen of 640 by 480
// pixels with a text grid of 8 by 16 pixel cells and a stroke font, shown in
// an X window or written as PNG pages at each pause.  Where the pixels go is
// set by the environment variable KESTR_SCREEN when a graphics mode is set:
// unset or empty, a window when a display can be opened, else memory only;
// "x11", a window or the mode fails; "png:DIR", a page file per pause;
// "none", memory only; "fail" or anything else, the mode fails.
//
// Coordinates are view coordinates (pixels relative to the view origin);
// rows and columns of the text grid count from 1 at the upper left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// Video modes.
inline constexpr int kDefaultMode = -1;  // back to the start-up text screen
inline constexpr int kMaxResMode = -3;   // the best-resolution graphics mode
inline constexpr int kTextBW80 = 2;
inline constexpr int kTextC80 = 3;
inline constexpr int kTextMono = 7;
inline constexpr int kGraphicsMode = 18;  // the mode kMaxResMode sets

// Monitor types.
inline constexpr int kMonoMonitor = 1;
inline constexpr int kColourMonitor = 16;

// Line styles.
inline constexpr std::uint16_t kSolid = 0xFFFF;

// Sets a video mode: a graphics mode (kMaxResMode or kGraphicsMode) or a
// text mode (kDefaultMode, 2, 3, 7).  Returns the text rows, 0 when the mode
// cannot be set.  A text mode always succeeds: it leaves graphics and closes
// the window.
int set_video_mode(int mode);

// Why the last graphics mode could not be set, a line for the operator
// that names the KESTR_SCREEN setting and the folder or display at fault;
// "" after a graphics mode that was set.
const std::string& mode_failure();

struct VideoConfig {
  int xpixels = 0;
  int ypixels = 0;
  int textcols = 0;
  int textrows = 0;
  int mode = kTextC80;
  int monitor = kColourMonitor;
};
VideoConfig video_config();

void set_view_origin(std::int64_t x, std::int64_t y);
void move_to(std::int64_t x, std::int64_t y);
// A line from the current point to (X, Y), both ends lit; the current
// point becomes (X, Y).
void line_to(std::int64_t x, std::int64_t y);
void set_line_style(std::uint16_t mask);

// Background colour value 0x00BBGGRR (6 bits a channel) in graphics modes,
// an index in text modes; returns the previous value.
std::int32_t set_background(std::int32_t value);
int set_text_colour(int index);  // returns the previous index
int set_colour(int index);       // drawing colour; returns the previous index
void clear_screen();

// Text grid.
void set_text_position(std::int64_t row, std::int64_t col);
void out_text(std::string_view text);
void display_cursor(bool on);
void set_text_cursor(int shape);
void wrap(bool on);

// Stroke fonts.  register_fonts returns the number of faces registered (1),
// or a negative value when the file cannot be read or is no stroke font.
int register_fonts(std::string_view name);
void unregister_fonts();
// Selects a face by option text, e.g. «t'Modern'h11w7b»; 0 on success,
// negative when the selection fails.
int set_font(std::string_view options);
// Draws TEXT in the selected font with its cell's upper left at the current
// point; the current point moves on by the text's width.
void out_gtext(std::string_view text);
// Width in pixels of TEXT in the selected font (characters times the cell
// width); 0 without a selected font.
int gtext_width(std::string_view text);

// The pause's keyboard read: flushes the console, shows the screen (window
// or page file), then waits for a line on standard input or Enter in the
// window (or the window being closed).  When no window shows the page, a
// line on standard error says so and that the run waits for Enter:
// "page N shown nowhere: press Enter to go on", or "page N written to
// DIR/page-NNN.png: press Enter to go on" (N counts the pauses of the run).
void read_keyboard();

// ---------------------------------------------------------------- fonts
// One glyph of a stroke font: left and right bearings and its strokes, each
// a polyline of Hershey coordinates (x to the right, y downwards, baseline
// at 9).
struct Glyph {
  int left = 0;
  int right = 0;
  std::vector<std::vector<std::pair<int, int>>> strokes;
};
// Parses a Hershey JHF font: record k is the glyph of code 32 + k.  False
// when the text is no valid font (GLYPHS then left empty).
bool parse_jhf(std::string_view text, std::vector<Glyph>& glyphs);

// ---------------------------------------------------------------- tests
// Monitor type and screen size of the graphics mode (applied at the next
// mode set); reset_all() restores 16, 640, 480.
void set_test_screen(int monitor, int width, int height);
// Palette index of screen pixel (X, Y) (0, 0 at the upper left); -1 off the
// screen.
int pixel(int x, int y);
// The screen as 8-bit RGB triples, row by row.
std::vector<std::uint8_t> screen_rgb();
int screen_width();
int screen_height();
// Characters of text-grid row ROW (blanks where nothing is written).
std::string text_row(int row);
// Pauses so far (keyboard reads).
int pause_count();
// The registered font's glyphs (empty when none).
const std::vector<Glyph>& registered_glyphs();
// The current point and the text position.
std::int64_t current_x();
std::int64_t current_y();
int text_colour();
int colour();
bool in_graphics();

}  // namespace gfx

// The screen driver's own routines and state beside the plot-driver
// interface: the driver state, the text screen at the end, the font search
// and selection, and the placement of screen text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The screen driver's state for the whole run.
struct SCRREC {
  std::int32_t old_background = 0;  // what the graphics layer reported at the last set
  std::int32_t background = 0;
  std::int32_t background_read = 0;  // kept for the debug listing
  std::int32_t started = 0;          // -123456 once DVINIT has completed
  std::int16_t status = 0;           // result of the last graphics call
  std::int16_t text_colour = 0;
  std::int16_t text_colour_read = 0;  // kept for the debug listing
  std::int16_t graphics_colour = 0;
  std::int16_t maxx = 0, maxy = 0;  // last pixel column and row
  std::int16_t text_rows = 0, text_cols = 0;
  std::int16_t video_mode = 0, monitor = 0;
  int page = 0;  // 0 after the start, 1 once drawn on, then one more per page end
  std::int16_t nh = 0, nw = 0;  // pixel size of the selected font
  float factor = 0.0f;          // height factor 1.2
  float fixy = 0.0f;            // width factor
  bool registered = false;      // font file registered and a font selected
  bool debug = false;           // always off
};
SCRREC& scrrec();

void SCREST(std::int16_t mode, std::int16_t monitor, std::int16_t txtclr, std::int32_t bkclr);
void SCCROS(float x, float y, float r);

// VALUE: 128 characters, blank-padded; N the value's length, -1 not set, -2
// longer than 128 characters.
void GETENV(std::string_view name, std::string& value, int& n);
void MSFNT(float height, bool debug, bool& registered, std::int16_t& nh, std::int16_t& nw, float factor,
           float fixy);

// Where screen text goes: the point, angle and text as CYMBL2 has them after
// the turn for portrait plots and the abbreviations.
struct TextSpot {
  bool landscape = true;
  bool font = false;  // a font is registered
  float x = 0.0f, y = 0.0f, a = 0.0f;
  bool center = false;
  bool number = false;  // the text reads as a number
  int n = 0;            // characters of the text
  float width = 0.0f;   // its width in the font
  int nh = 0, nw = 0;   // the font's cell
  int maxx = 639, maxy = 479;
  int rows = 30, cols = 80;
  int mode = 18;
  float extx = 639.0f;  // EXTX of the plot state
};

struct TextPlace {
  float x = 0.0f, y = 0.0f;  // the point as adjusted: the pen goes there after the text
  bool vertical = false;     // the characters one below the other
  float xt = 0.0f, yt = 0.0f;
  // With a font: the pixel of the (first) character, and the step down.
  std::int64_t ix = 0, iy = 0, step = 0;
  // Without: the text row and column of the (first) character.
  std::int64_t row = 0, col = 0;
};
TextPlace place_text(const TextSpot& s);

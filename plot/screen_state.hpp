// The screen driver's state: the module's own record, for the driver's
// sources (screen.cpp, screen_text.cpp) and its tests.
#pragma once

#include <cstdint>

// The screen driver's state for the whole run.
struct SCRREC {
  std::int32_t old_background = 0;  // what the graphics layer reported at the last set
  std::int32_t background = 0;
  std::int32_t started = 0;  // -123456 once DVINIT has completed
  std::int16_t status = 0;   // result of the last graphics call
  std::int16_t text_colour = 0;
  std::int16_t graphics_colour = 0;
  std::int16_t maxx = 0, maxy = 0;  // last pixel column and row
  std::int16_t text_rows = 0, text_cols = 0;
  std::int16_t video_mode = 0, monitor = 0;
  int page = 0;                 // 0 after the start, 1 once drawn on, then one more per page end
  std::int16_t nh = 0, nw = 0;  // pixel size of the selected font
  float factor = 0.0f;          // height factor 1.2
  float fixy = 0.0f;            // width factor
  bool registered = false;      // font file registered and a font selected
};
SCRREC& scrrec();

// The plotting layer's plot state and window.  The layer keeps them
// (plot/layer.hpp); it hands the plot state to the driver operations that
// read or fill it, and programs set the window through the layer's routines
// (plot/pltpen.hpp).
#pragma once

struct PLTREC {
  bool LANDSCAPE = false;  // false: portrait (turned by 90 degrees)
  int IDEV = 0;            // device code of the installed driver
  int LUNIN = 0;           // unit of operator replies; <= 0: no operator
  int LUNMSG = 0;          // unit of the layer's notes and prompts
  float EXTX = 0.0f;       // device extent along plot x
  float EXTY = 0.0f;       // device extent along plot y
  float CHHGT = 0.0f;      // current character height, device units
  int PAGE = 0;            // -1 nothing begun, 1 a page is open, 0 closed
  int OFFCNT = 0;          // consecutive pen moves clamped at the page edge
};

// Text angle and window; the defaults are the reset values.
struct WINREC {
  float ANGLE = 0.0f;
  float U0X = 0.0f, U1X = 1.0f;
  float U0Y = 0.0f, U1Y = 1.0f;
  float P0X = 0.0f, P1X = 1.0f;
  float P0Y = 0.0f, P1Y = 1.0f;
};

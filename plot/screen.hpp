// The screen driver: the plot driver that draws on our graphics layer's
// screen, and its own routines beside the interface: the text screen at the
// end, the font search and selection, and the placement of screen text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plot/driver.hpp"

// Draws the plotting calls on the screen, pauses after each page for the
// ENTER key, and returns to a text screen at the end.  Its state is the
// module's, for the whole run (plot/screen_state.hpp).
class ScreenDriver final : public PlotDriver {
 public:
  void dvinq(int& idev, int& luntop, float& xmax, float& ymax) override;
  void dvsetf(std::string_view name) override;
  void dvgetf(std::string& reply) override;
  void dvopt(std::string_view text, int n) override;
  void dvinit(PLTREC& plot, float a, std::string_view b, int mode) override;
  void dvplot(float x, float y, int ipen) override;
  void dvsymb(PLTREC& plot, float x, float y, float height, const std::int32_t* itext, float angle, int nchar) override;
  void cymbl2(PLTREC& plot, float xx, float yy, float height, std::string_view text, float angle, int nchar, int isymbl,
              int nfill, bool center) override;
  void newpen(int n) override;
  void dvfnam(int mode, bool& found, std::string& name, int& ifont) override;
  void dvfont(int ifont) override;
  void dvcsiz(float& height, bool flag) override;
};

// Restores a text screen: text mode unless MODE is a text mode (3, 2, 7),
// the cursor, and TXTCLR on BKCLR (either -12345: the colours for MONITOR).
void SCREST(std::int16_t mode, std::int16_t monitor, std::int16_t txtclr, std::int32_t bkclr);
// A plus sign of half-width R pixels at (X, Y), drawn through DVPLOT: an aid
// for debugging that nothing calls.
void SCCROS(float x, float y, float r);

// The environment variable NAME (its characters before the first blank, at
// most 32, compared exactly).  VALUE: 128 characters, blank-padded; N the
// value's length, -1 not set, -2 longer than 128 characters.
void GETENV(std::string_view name, std::string& value, int& n);
// Registers the font file MODERN.FON unless REGISTERED: from the working
// folder, else from the folder MSFONTS names (NONE or NO: no font), else
// from $KSROOT/EXES.  Then selects the font "Modern" of height NH :=
// NINT(HEIGHT * FACTOR) pixels (at least 5) and width NW := NINT(NH *
// FIXY); REGISTERED := true once one is selected.  Without a font the
// driver writes text in the text grid.  DEBUG lists a file that could not
// be registered.  A height or width of 1000 pixels or more ends the run
// through WOE(0).
void MSFNT(float height, bool debug, bool& registered, std::int16_t& nh, std::int16_t& nw, float factor, float fixy);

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
  // With a font: the pixel of the (first) character, and the step down.
  std::int64_t ix = 0, iy = 0, step = 0;
  // Without: the text row and column of the (first) character.
  std::int64_t row = 0, col = 0;
};
TextPlace place_text(const TextSpot& s);

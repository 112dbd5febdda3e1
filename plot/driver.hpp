// The plot-driver interface: the twelve operations a plot driver provides,
// the one driver a program installs, and the routines that forward to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plot/pltrec.hpp"

// The device number (DVINQ) of a driver that writes a plot file, and the
// file it writes when it is given no name.
inline constexpr int kPlotFileDevice = 10;
inline constexpr std::string_view kDefaultPlotFile = "plots.kps";

// A plot driver.  Each operation is the routine of the same name below; the
// plotting layer hands the operations that read or fill the plot state
// (DVINIT, DVSYMB, CYMBL2) its PLTREC.  A driver calls back into the layer
// only through OFFPAG, PLTPEN and SYMSTK.
class PlotDriver {
 public:
  virtual ~PlotDriver() = default;

  // IDEV the device code, LUNTOP the highest unit the device keeps for
  // itself, XMAX and YMAX the device's largest x and y (in/out: -12345.0
  // in either asks the driver not to touch the device).
  virtual void dvinq(int& idev, int& luntop, float& xmax, float& ymax) = 0;
  // The plot-file name the program gave the plotting layer.
  virtual void dvsetf(std::string_view name) = 0;
  // REPLY: the full name of the file the driver writes, blank for none.
  virtual void dvgetf(std::string& reply) = 0;
  // A driver option of N characters.
  virtual void dvopt(std::string_view text, int n) = 0;
  // Starts the device.  MODE 2: the layer has filled PLOT; any other MODE:
  // the driver fills what it needs of PLOT itself.
  virtual void dvinit(PLTREC& plot, float a, std::string_view b, int mode) = 0;
  // A point in device units with pen code IPEN: 3 move, 2 draw, -999 end
  // of the page, 999 end of plotting; any other code does nothing.
  virtual void dvplot(float x, float y, int ipen) = 0;
  // The symbol call with packed text (NCHAR < 0: the marker number in
  // ITEXT(1)); NCHAR 0 ends the run through WOE(0).
  virtual void dvsymb(PLTREC& plot, float x, float y, float height, const std::int32_t* itext, float angle,
                      int nchar) = 0;
  // NCHAR characters of TEXT at (XX, YY) along the plot axes, or (NCHAR < 0)
  // marker ISYMBL repeated NFILL times; NCHAR 0 ends the run through WOE(0).
  virtual void cymbl2(PLTREC& plot, float xx, float yy, float height, std::string_view text, float angle, int nchar,
                      int isymbl, int nfill, bool center) = 0;
  // Selects pen N.
  virtual void newpen(int n) = 0;
  // MODE 2: NAME := the name of font IFONT, FOUND when it is one of the
  // driver's; any other MODE: IFONT := the font named NAME, FOUND when there
  // is one (IFONT 1 otherwise).
  virtual void dvfnam(int mode, bool& found, std::string& name, int& ifont) = 0;
  // Selects font IFONT for later text.
  virtual void dvfont(int ifont) = 0;
  // HEIGHT (in/out): a character height the driver may change to one it can
  // draw; FLAG the landscape flag, which changes no result.
  virtual void dvcsiz(float& height, bool flag) = 0;
};

// Where a driver's CYMBL2 draws: the point (XX, YY) and ANGLE along the
// plot axes as they fall on the device (a portrait plot turns them to
// (EXTY - YY, XX) and ANGLE + 90, as PLTPEN turns its points), and HEIGHT,
// or the character height of PLOT when HEIGHT is 0 or less.
struct SymbolSpot {
  float x = 0.0f, y = 0.0f, angle = 0.0f, height = 0.0f;
};
SymbolSpot symbol_spot(const PLTREC& plot, float xx, float yy, float height, float angle);

// Installs DRIVER as the program's plot driver for the rest of the run (the
// object must outlive it) and gives the logical-unit pool its device
// inquiry.  Each program's main installs its driver once; a second install
// is a program error that ends the run through WOE(0).  The installation is
// a module record: tests start again through plat::reset_all().
void install_driver(PlotDriver& driver);

// The routines of the interface: each forwards to the operation of the same
// name of the installed driver (its arguments as PlotDriver says), handing
// DVINIT, DVSYMB and CYMBL2 the layer's plot state, and ends the run
// through WOE(0) when no driver is installed.
// The device inquiry: device code, highest unit kept, largest x and y.
void DVINQ(int& idev, int& luntop, float& xmax, float& ymax);
// The plot-file name the program gave.
void DVSETF(std::string_view name);
// The full name of the file the driver writes; blank for none.
void DVGETF(std::string& reply);
// A driver option of N characters.
void DVOPT(std::string_view text, int n);
// Starts the device (MODE 2: the layer has filled its plot state).
void DVINIT(float a, std::string_view b, int mode);
// A point in device units with pen code IPEN (3 move, 2 draw, -999 end of
// the page, 999 end of plotting).
void DVPLOT(float x, float y, int ipen);
// The symbol call with packed text.
void DVSYMB(float x, float y, float height, const std::int32_t* itext, float angle, int nchar);
// A text (NCHAR > 0) or marker (NCHAR < 0) at a point along the plot axes.
void CYMBL2(float xx, float yy, float height, std::string_view text, float angle, int nchar, int isymbl, int nfill,
            bool center);
// Selects pen N.
void NEWPEN(int n);
// The name of font IFONT (MODE 2), or the font named NAME (any other MODE).
void DVFNAM(int mode, bool& found, std::string& name, int& ifont);
// Selects font IFONT for later text.
void DVFONT(int ifont);
// A character height the driver can draw, in place of HEIGHT.
void DVCSIZ(float& height, bool flag);

// The screen driver: draws the plotting calls on our graphics layer's
// screen, pauses after each page for the ENTER key, and returns to a text
// screen at the end.  Its text and fonts are in screen_text.cpp.
#include "plot/screen.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "lib/lunsubs.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/platform.hpp"
#include "plot/pltrec.hpp"
#include "plot/screen_state.hpp"

namespace {

// Differs from the 0 a new record holds, so it tells a finished start from none; it needs the
// 32-bit field, being out of range for 16 bits.
constexpr std::int32_t kStarted = -123456;
constexpr std::int32_t kColourBackground = 0x3F1515;
// Fits in 16 bits, so it survives in the short status field as well as in the plot state's units,
// where a value below 1 means no operator.
constexpr int kUnset = -12345;

bool mono(int monitor) { return monitor == 1 || monitor == 8; }

// Device coordinates to pixels under the view origin: y counts upwards.
std::int64_t px(float x) { return plat::nint(x); }
// The value is widened before the sign is turned, so the smallest 32-bit integer can be negated
// too. With the view origin on row 479, y = 20 gives -20, which is pixel row 459.
std::int64_t py(float y) { return -static_cast<std::int64_t>(plat::nint(y)); }

// Leaves the cursor switched on. The page end hides it again, and the end of plotting leaves it to
// SCREST.
void pause() {
  const SCRREC& s = scrrec();
  gfx::display_cursor(true);
  gfx::set_text_position(s.text_rows, 1);
  gfx::out_text("Press ENTER when thru viewing this plot");
  gfx::set_text_position(s.text_rows - 1, 9);
  gfx::read_keyboard();
}

std::string listed(int v) { return plat::fmt_i(v, 7); }

}  // namespace

SCRREC& scrrec() { return plat::module_record<SCRREC>(); }

// The extents are read as well as written. After a start the stored size is returned, whatever
// came in; before it, -12345 in either one gets 1 by 1 without touching the screen. Other values
// cause a probe, and if that fails they stay as the caller set them.
void ScreenDriver::dvinq(int& idev, int& luntop, float& xmax, float& ymax) {
  const SCRREC& s = scrrec();
  idev = 101;
  luntop = 0;
  if (s.started == kStarted) {
    xmax = s.maxx;
    ymax = s.maxy;
    return;
  }
  if (xmax == -12345.0f || ymax == -12345.0f) {
    xmax = 1.0f;
    ymax = 1.0f;
    return;
  }
  if (gfx::set_video_mode(gfx::kMaxResMode) == 0) return;
  const gfx::VideoConfig c = gfx::video_config();
  // The extents are the last pixel numbers, not the counts: 640 by 480 pixels give 639 and 479.
  xmax = static_cast<float>(c.xpixels - 1);
  ymax = static_cast<float>(c.ypixels - 1);
  gfx::set_video_mode(gfx::kDefaultMode);
}

void ScreenDriver::dvsetf(std::string_view) {}

void ScreenDriver::dvgetf(std::string& reply) { reply.assign(reply.size(), ' '); }

void ScreenDriver::dvopt(std::string_view, int) {}

// MODE 2 leaves the plot state as it is, and MODE 3 also lists the screen's values; the driver's
// own record is filled in both.
void ScreenDriver::dvinit(PLTREC& p, float, std::string_view, int mode) {
  SCRREC& s = scrrec();
  s.page = 0;
  const int msg = MSGUNT();
  s.status = static_cast<std::int16_t>(gfx::set_video_mode(gfx::kMaxResMode));
  if (s.status == 0) {
    plat::write_record(msg, "");
    plat::write_record(msg, " *** Sorry! Cannot set graphics mode.");
    plat::write_record(msg, "     Ending run. ***");
    if (!gfx::mode_failure().empty()) plat::tell_apart(gfx::mode_failure());
    WOE(0);
  }
  const gfx::VideoConfig c = gfx::video_config();
  s.maxx = static_cast<std::int16_t>(c.xpixels - 1);
  s.maxy = static_cast<std::int16_t>(c.ypixels - 1);
  s.text_rows = static_cast<std::int16_t>(c.textrows);
  s.text_cols = static_cast<std::int16_t>(c.textcols);
  s.video_mode = static_cast<std::int16_t>(c.mode);
  s.monitor = static_cast<std::int16_t>(c.monitor);
  s.factor = 1.2f;
  // Sets the font's width from its height by the shape of the screen: 640 x 0.6 / 480 = 0.8.
  s.fixy = static_cast<float>(s.maxx + 1) * 0.6f / static_cast<float>(s.maxy + 1);
  if (mode == 3) {
    plat::write_record(msg, " idum2=" + listed(s.status));
    plat::write_record(msg, " mxxpix, mxypix    =" + listed(s.maxx) + listed(s.maxy));
    plat::write_record(msg, " mxtrow, mxtcol=" + listed(s.text_rows) + listed(s.text_cols));
    plat::write_record(msg, " mode,monitr   =" + listed(s.video_mode) + listed(s.monitor));
  }
  // Must follow the storing of the monitor, by which newpen picks the colours.
  newpen(1);
  // Puts the origin on the bottom pixel row, so the negated y values of py land on the screen.
  gfx::set_view_origin(0, s.maxy);
  if (mode != 2) {
    p.LANDSCAPE = true;
    p.IDEV = 101;
    p.LUNIN = kUnset;
    p.LUNMSG = kUnset;
    p.EXTX = s.maxx;
    p.EXTY = s.maxy;
    p.CHHGT = static_cast<float>(s.maxy) * 0.13f / 8.0f;
    p.PAGE = -1;
    p.OFFCNT = 0;
  }
  s.registered = false;
  MSFNT(static_cast<float>(s.maxy) * 0.13f / 8.0f, false, s.registered, s.nh, s.nw, s.factor, s.fixy);
  gfx::display_cursor(false);
  gfx::set_text_position(s.text_rows - 1, 1);
  // Set last, so that an inquiry does not take the stored size for valid before the start is
  // complete.
  s.started = kStarted;
}

void ScreenDriver::dvplot(float x, float y, int ipen) {
  SCRREC& s = scrrec();
  switch (ipen) {
    case 3:
    case 2:
      // The first move or draw opens page 1, so the next page end will pause.
      if (s.page == 0) s.page = 1;
      if (ipen == 3)
        gfx::move_to(px(x), py(y));
      else
        gfx::line_to(px(x), py(y));
      break;
    case -999:
      // Right after the start nothing has been shown, so there is no pause and no clearing. The
      // counter still rises to 1, and a second page end pauses even if nothing was drawn between.
      if (s.page > 0) {
        pause();
        gfx::display_cursor(false);
        gfx::clear_screen();
      }
      if (s.page < INT32_MAX) ++s.page;
      break;
    case 999:
      pause();
      if (s.registered) gfx::unregister_fonts();
      // Both values ask SCREST for the monitor's default colours. They are passed by value, so its
      // own writes to the status do not disturb them.
      s.status = kUnset;
      s.old_background = kUnset;
      SCREST(s.video_mode, s.monitor, s.status, s.old_background);
      break;
    default:
      break;
  }
}

// A positive NCHAR unpacks at most 132 characters into a blank-filled work text. A negative one
// means a marker, whose number is the first word of ITEXT.
void ScreenDriver::dvsymb(PLTREC& plot, float x, float y, float height, const std::int32_t* itext, float angle,
                          int nchar) {
  if (nchar == 0) WOE(0);
  if (nchar > 0) {
    std::string work(132, ' ');
    HUNPK(1, std::min(nchar, 132), itext, work);
    cymbl2(plot, x, y, height, work, angle, nchar, 0, 0, false);
  } else {
    cymbl2(plot, x, y, height, " ", angle, nchar, itext[0], 0, false);
  }
}

void ScreenDriver::newpen(int n) {
  SCRREC& s = scrrec();
  gfx::set_line_style(gfx::kSolid);
  if (mono(s.monitor)) {
    s.background = 0;
    s.text_colour = 7;
    s.graphics_colour = 7;
  } else {
    s.background = kColourBackground;
    s.text_colour = 14;
    s.graphics_colour = 15;
    if (n > 1000) {
      // Pens above 1000 run through seven colours, 2 to 7 and then 15. Pen 1003 has 1002 % 7 = 1
      // and gets colour 2; pen 1002 has remainder 0, which becomes 7 and gets 15.
      int k = (n - 1) % 7;
      if (k == 0) k = 7;
      s.graphics_colour = static_cast<std::int16_t>(k <= 6 ? k + 1 : 15);
      s.text_colour = s.graphics_colour;
    }
  }
  s.old_background = gfx::set_background(s.background);
  gfx::set_text_colour(s.text_colour);
  gfx::set_colour(s.graphics_colour);
}

void SCREST(std::int16_t mode, std::int16_t monitor, std::int16_t txtclr, std::int32_t bkclr) {
  SCRREC& s = scrrec();
  if (mode != 3 && mode != 2 && mode != 7) {
    s.status = static_cast<std::int16_t>(gfx::set_video_mode(gfx::kTextC80));
    // Each further mode is tried only when the one before returned 0; the status keeps the last
    // result.
    if (s.status == 0) s.status = static_cast<std::int16_t>(gfx::set_video_mode(gfx::kTextBW80));
    if (s.status == 0) s.status = static_cast<std::int16_t>(gfx::set_video_mode(gfx::kTextMono));
  }
  gfx::wrap(false);
  gfx::set_text_cursor(0x0B0C);
  gfx::display_cursor(true);
  std::int32_t bk = bkclr;
  std::int16_t tx = txtclr;
  // One unset colour replaces both, so a given colour is not combined with a default one.
  if (txtclr == kUnset || bkclr == kUnset) {
    bk = mono(monitor) ? 0 : 9;
    tx = 7;
  }
  gfx::set_background(bk);
  gfx::set_text_colour(tx);
  gfx::clear_screen();
}

void SCCROS(float x, float y, float r) {
  DVPLOT(x - r, y, 3);
  DVPLOT(x + r, y, 2);
  DVPLOT(x, y - r, 3);
  DVPLOT(x, y + r, 2);
}

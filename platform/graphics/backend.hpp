// The graphics layer's outputs: the X window and PNG page files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfx::detail {

// X: opens the display named by DISPLAY when none is open; true when a
// usable connection (a TrueColor visual of depth 24 or 32) is there, else
// WHY says what is wrong (no DISPLAY, a display that cannot be opened or
// has no such visual).  A connection lost meanwhile is told on standard
// error, once, by the next of these calls to return.
bool x_connect(std::string& why);
// Closes the window; the connection stays for the next graphics mode.
void x_close_window();
// Closes the window and the connection (also at the run end).
void x_disconnect();
bool x_connected();
// The connection's descriptor, -1 when there is none.
int x_fd();
bool x_has_window();
// Shows an RGB picture of W by H pixels, creating the window at need.
void x_show(int w, int h, const std::vector<std::uint8_t>& rgb);

enum class WindowEvent {
  Nothing,  // nothing that ends a pause
  Enter,    // Enter pressed in the window
  Closed,   // the window was closed
};
// Handles the events that are waiting; key presses count only IN_PAUSE.
WindowEvent x_events(bool in_pause);

// Writes a colour-mapped PNG file of W by H pixels: INDEX holds a palette
// index (0 to 15) for each pixel, row by row.  Returns 0 or a status number.
int png_write(const std::string& path, int w, int h, const std::vector<std::uint8_t>& index,
              const std::uint8_t (&palette)[16][3]);

}  // namespace gfx::detail

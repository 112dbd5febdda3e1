// Test helper on the X display named by DISPLAY:
//   xwatch match NAME PAGE.png SCALE [close]
//     polls every 50 ms, for up to 20 s, until a top-level window named NAME
//     shows PAGE.png scaled by SCALE; then, with "close", asks the window
//     to close as a window manager does (WM_DELETE_WINDOW).  Exit 0 when it
//     matched, 1 when not (the last difference on standard error).
//   xwatch absent NAME
//     exit 0 when no window is named NAME, 1 when one is.
// The display is tried for up to 20 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/platform/pixels.hpp"

namespace {

int quiet(Display*, XErrorEvent*) { return 0; }

void windows_named(Display* d, Window w, const std::string& name, std::vector<Window>& out) {
  char* n = nullptr;
  if (XFetchName(d, w, &n) && n != nullptr) {
    if (name == n) out.push_back(w);
    XFree(n);
  }
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &kids, &count)) return;
  for (unsigned i = 0; i < count; ++i) windows_named(d, kids[i], name, out);
  if (kids != nullptr) XFree(kids);
}

std::vector<Window> find(Display* d, const std::string& name) {
  std::vector<Window> out;
  windows_named(d, DefaultRootWindow(d), name, out);
  return out;
}

int channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const unsigned long v = (pixel & mask) >> shift;
  const unsigned long max = mask >> shift;
  return static_cast<int>((v * 255 + max / 2) / max);
}

// "" when window W shows the picture scaled by SCALE, else the difference.
std::string compare(Display* d, Window w, const kt::Picture& p, int scale) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return "no attributes";
  if (a.map_state != IsViewable) return "not viewable";
  if (a.width != p.width * scale || a.height != p.height * scale)
    return "size " + std::to_string(a.width) + "x" + std::to_string(a.height);
  XImage* img =
      XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (img == nullptr) return "no image";
  std::string diff;
  for (int y = 0; y < a.height && diff.empty(); ++y)
    for (int x = 0; x < a.width && diff.empty(); ++x) {
      const unsigned long px = XGetPixel(img, x, y);
      const std::uint8_t* q = &p.rgb[(static_cast<std::size_t>(y / scale) * static_cast<std::size_t>(p.width) +
                                      static_cast<std::size_t>(x / scale)) *
                                     3];
      const int r = channel(px, a.visual->red_mask), g = channel(px, a.visual->green_mask),
                b = channel(px, a.visual->blue_mask);
      if (r != q[0] || g != q[1] || b != q[2])
        diff = "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(r) + "," +
               std::to_string(g) + "," + std::to_string(b) + " not " + std::to_string(q[0]) + "," +
               std::to_string(q[1]) + "," + std::to_string(q[2]);
    }
  XDestroyImage(img);
  return diff;
}

void close_window(Display* d, Window w) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &ev);
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  // The server resets when its last client leaves, and refuses connections
  // meanwhile: try again for a while.
  Display* d = XOpenDisplay(nullptr);
  for (int i = 0; i < 400 && d == nullptr; ++i) {
    ::usleep(50000);
    d = XOpenDisplay(nullptr);
  }
  if (d == nullptr) {
    std::fprintf(stderr, "xwatch: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(quiet);
  const std::string mode = argv[1], name = argv[2];
  int rc = 1;
  if (mode == "absent") {
    rc = find(d, name).empty() ? 0 : 1;
  } else if (mode == "match" && argc >= 5) {
    const kt::Picture p = kt::read_png(argv[3]);
    const int scale = std::atoi(argv[4]);
    const bool close = argc >= 6 && std::string(argv[5]) == "close";
    std::string last = "no window named " + name;
    for (int i = 0; i < 400 && rc != 0 && p.ok; ++i) {
      for (Window w : find(d, name)) {
        last = compare(d, w, p, scale);
        if (last.empty()) {
          if (close) close_window(d, w);
          rc = 0;
          break;
        }
      }
      if (rc != 0) ::usleep(50000);
    }
    if (!p.ok) last = "cannot read " + std::string(argv[3]);
    if (rc != 0) std::fprintf(stderr, "xwatch: %s\n", last.c_str());
  }
  XCloseDisplay(d);
  return rc;
}

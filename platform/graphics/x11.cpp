// The X window of the graphics layer.  Xlib's own error handlers would end
// the process with exit(1), past the run end: ours only note a lost
// connection, after which the display is never touched again; the loss is
// told on standard error once Xlib has returned to us.  The connection is
// kept from its first use to the run end (a server with no other client
// resets when its last one leaves, and refuses connections meanwhile); the
// window lives from a pause to the next text mode.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics/backend.hpp"
#include "platform/platform.hpp"

namespace gfx::detail {
namespace {

struct XState {
  Display* dpy = nullptr;
  bool gone = false;  // the connection was lost
  Visual* visual = nullptr;
  int depth = 0;
  Colormap cmap = 0;
  Window win = 0;
  Pixmap pm = 0;
  GC gc = nullptr;
  int ww = 0, wh = 0;
  Atom wm_protocols = 0, wm_delete = 0;
};

XState& xs() {
  static XState s;
  return s;
}

// The window's title: the program's name in capitals.
std::string program_name() {
  std::string n = program_invocation_short_name;
  for (char& c : n)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return n;
}

// A lost connection not told yet (kept apart from XState, which a
// disconnect resets).
bool& lost_untold() {
  static bool untold = false;
  return untold;
}

void lost() {
  if (!xs().gone) lost_untold() = true;
  xs().gone = true;
}

// Tells a lost connection, from our own frames: the console is flushed
// first, which may end the run.
void tell_lost() {
  if (!lost_untold()) return;
  lost_untold() = false;
  plat::tell_apart("lost the connection to the X display; going on without a window");
}

int on_error(Display*, XErrorEvent*) { return 0; }

int on_io_error(Display*) {
  lost();
  return 0;
}

void on_io_exit(Display*, void*) { lost(); }

// The connection must never take descriptors 0 to 2 (standard input is
// polled beside it).
void hold_std_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int n = ::open("/dev/null", O_RDWR);
    if (n >= 0 && n != fd) ::close(n);
  }
}

void drop_window() {
  XState& s = xs();
  if (s.dpy == nullptr || s.gone) {
    s.win = 0;
    s.pm = 0;
    s.gc = nullptr;
    s.cmap = 0;
    return;
  }
  if (s.gc != nullptr) XFreeGC(s.dpy, s.gc);
  if (s.pm != 0) XFreePixmap(s.dpy, s.pm);
  if (s.win != 0) XDestroyWindow(s.dpy, s.win);
  if (s.cmap != 0) XFreeColormap(s.dpy, s.cmap);
  XSync(s.dpy, False);  // the window is gone before anything else happens
  s.win = 0;
  s.pm = 0;
  s.gc = nullptr;
  s.cmap = 0;
}

bool create_window(int w, int h) {
  XState& s = xs();
  const int screen = DefaultScreen(s.dpy);
  const int scale = (DisplayWidth(s.dpy, screen) >= 1344 && DisplayHeight(s.dpy, screen) >= 1024) ? 2 : 1;
  s.ww = w * scale;
  s.wh = h * scale;
  const Window root = RootWindow(s.dpy, screen);
  s.cmap = XCreateColormap(s.dpy, root, s.visual, AllocNone);
  XSetWindowAttributes a{};
  a.colormap = s.cmap;
  a.background_pixel = 0;
  a.border_pixel = 0;
  a.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
  s.win = XCreateWindow(s.dpy, root, 0, 0, static_cast<unsigned>(s.ww), static_cast<unsigned>(s.wh), 0, s.depth,
                        InputOutput, s.visual, CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &a);
  XSizeHints* hints = XAllocSizeHints();
  if (hints != nullptr) {
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = s.ww;
    hints->min_height = hints->max_height = s.wh;
    XSetWMNormalHints(s.dpy, s.win, hints);
    XFree(hints);
  }
  const std::string name = program_name();
  XStoreName(s.dpy, s.win, name.c_str());
  XSetWMProtocols(s.dpy, s.win, &s.wm_delete, 1);
  s.pm = XCreatePixmap(s.dpy, s.win, static_cast<unsigned>(s.ww), static_cast<unsigned>(s.wh),
                       static_cast<unsigned>(s.depth));
  s.gc = XCreateGC(s.dpy, s.pm, 0, nullptr);
  XMapWindow(s.dpy, s.win);
  return !s.gone;
}

// Shift and width of a visual's colour mask.
void mask_bits(unsigned long m, int& shift, int& bits) {
  shift = 0;
  bits = 0;
  if (m == 0) return;
  while (!((m >> shift) & 1)) ++shift;
  while ((m >> (shift + bits)) & 1) ++bits;
}

unsigned long channel(std::uint8_t v, int shift, int bits) {
  const unsigned long c =
      bits >= 8 ? static_cast<unsigned long>(v) << (bits - 8) : static_cast<unsigned long>(v) >> (8 - bits);
  return c << shift;
}

void disconnect() {
  XState& s = xs();
  if (s.dpy == nullptr) return;
  drop_window();
  // A lost connection is left alone: Xlib could only fail on it again.
  if (!s.gone) XCloseDisplay(s.dpy);
  s = XState{};
}

// Back to the program start: nothing is told.
const bool kReset = (plat::register_reset([] {
                       disconnect();
                       lost_untold() = false;
                     }),
                     true);

bool connect(std::string& why) {
  XState& s = xs();
  if (s.dpy != nullptr && !s.gone) return true;
  if (s.dpy != nullptr) disconnect();
  const char* env = std::getenv("DISPLAY");
  const std::string name = env != nullptr ? env : "";
  if (name.empty()) {
    why = "DISPLAY is not set, so there is no X display for the window";
    return false;
  }
  XSetErrorHandler(on_error);
  XSetIOErrorHandler(on_io_error);
  hold_std_descriptors();
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    why = "the X display " + name + " cannot be opened (no server there, or it refuses the connection)";
    return false;
  }
  XSetIOErrorExitHandler(d, on_io_exit, nullptr);
  XVisualInfo vi{};
  const int screen = DefaultScreen(d);
  if (!XMatchVisualInfo(d, screen, 24, TrueColor, &vi) && !XMatchVisualInfo(d, screen, 32, TrueColor, &vi)) {
    XCloseDisplay(d);
    why = "the X display " + name + " has no TrueColor visual of depth 24 or 32";
    return false;
  }
  s = XState{};
  s.dpy = d;
  s.visual = vi.visual;
  s.depth = vi.depth;
  s.wm_protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  s.wm_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
  plat::at_run_end(x_disconnect);
  if (s.gone) why = "lost the connection to the X display " + name;
  return !s.gone;
}

}  // namespace

bool x_connect(std::string& why) {
  (void)kReset;
  const bool ok = connect(why);
  tell_lost();
  return ok;
}

void x_close_window() {
  if (xs().dpy != nullptr) drop_window();
  tell_lost();
}

void x_disconnect() {
  disconnect();
  tell_lost();
}

bool x_connected() { return xs().dpy != nullptr && !xs().gone; }

int x_fd() { return x_connected() ? ConnectionNumber(xs().dpy) : -1; }

bool x_has_window() { return x_connected() && xs().win != 0; }

namespace {

void show(int w, int h, const std::vector<std::uint8_t>& rgb) {
  XState& s = xs();
  if (!x_connected()) return;
  if (s.win == 0 && !create_window(w, h)) return;
  XImage* img = XCreateImage(s.dpy, s.visual, static_cast<unsigned>(s.depth), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(s.ww), static_cast<unsigned>(s.wh), 32, 0);
  if (img == nullptr) return;
  img->data =
      static_cast<char*>(std::malloc(static_cast<std::size_t>(img->bytes_per_line) * static_cast<std::size_t>(s.wh)));
  if (img->data == nullptr) {
    XDestroyImage(img);
    return;
  }
  int rs, rb, gs, gb, bs, bb;
  mask_bits(s.visual->red_mask, rs, rb);
  mask_bits(s.visual->green_mask, gs, gb);
  mask_bits(s.visual->blue_mask, bs, bb);
  const int scale = s.ww / w;
  for (int y = 0; y < s.wh; ++y) {
    const std::uint8_t* row = rgb.data() + static_cast<std::size_t>(y / scale) * static_cast<std::size_t>(w) * 3;
    for (int x = 0; x < s.ww; ++x) {
      const std::uint8_t* p = row + static_cast<std::size_t>(x / scale) * 3;
      XPutPixel(img, x, y, channel(p[0], rs, rb) | channel(p[1], gs, gb) | channel(p[2], bs, bb));
    }
  }
  XPutImage(s.dpy, s.pm, s.gc, img, 0, 0, 0, 0, static_cast<unsigned>(s.ww), static_cast<unsigned>(s.wh));
  XDestroyImage(img);
  if (s.gone) return;
  // The server repaints exposed parts from the background, also while the
  // next page is being drawn.
  XSetWindowBackgroundPixmap(s.dpy, s.win, s.pm);
  XClearWindow(s.dpy, s.win);
  XFlush(s.dpy);
}

}  // namespace

void x_show(int w, int h, const std::vector<std::uint8_t>& rgb) {
  show(w, h, rgb);
  tell_lost();
}

WindowEvent x_events(bool in_pause) {
  XState& s = xs();
  WindowEvent result = WindowEvent::Nothing;
  while (x_connected() && XPending(s.dpy) > 0) {
    ::XEvent ev;
    XNextEvent(s.dpy, &ev);
    if (s.gone) break;
    if (ev.type == KeyPress && in_pause && s.win != 0 && ev.xkey.window == s.win) {
      const KeySym k = XLookupKeysym(&ev.xkey, 0);
      if (k == XK_Return || k == XK_KP_Enter) result = WindowEvent::Enter;
    } else if (ev.type == ClientMessage && s.win != 0 && ev.xclient.window == s.win &&
               ev.xclient.message_type == s.wm_protocols && static_cast<Atom>(ev.xclient.data.l[0]) == s.wm_delete) {
      drop_window();
      result = WindowEvent::Closed;
    }
    if (result != WindowEvent::Nothing && in_pause) break;
  }
  if (s.gone && s.dpy != nullptr) {
    // Lost: the pause goes on without a window.
    s.win = 0;
  }
  tell_lost();
  return in_pause ? result : WindowEvent::Nothing;
}

}  // namespace gfx::detail

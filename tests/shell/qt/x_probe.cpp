/*
 * Asks the X server directly, over Xlib, what the Qt tests need to know about windows: shapes,
 * depths, pixels, focus and stacking. The probe functions keep no state and work on the Display
 * they are given, while PlainWindow and Compositor hold on to theirs, so the XConnection must
 * outlive both. What other processes do shows up late, so Compositor waits with PumpUntil(), which
 * keeps Qt's loop turning meanwhile. Presses and keys reach a PlainWindow's counters only when
 * Poll() is called.
 */
#include "tests/shell/qt/x_probe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

// After Qt's headers: Xlib defines macros (Bool, Status, None) Qt uses as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace qt_test {

// A null name makes Xlib use the DISPLAY variable. Throwing here means the destructor, which does
// not check, never sees a null display.
XConnection::XConnection() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("no X display");
}

XConnection::~XConnection() { XCloseDisplay(display_); }

// The result need not be a real window: X answers 0 when nothing has the focus and 1 when the
// focus follows the pointer.
unsigned long FocusedWindow(Display* display) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

std::vector<unsigned long> StackingOrder(Display* display) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<unsigned long> order;
  // X lists children from bottom to top, so the order is kept as it comes. The list belongs to the
  // caller and is freed once copied.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    order.assign(children, children + count);
    if (children != nullptr) XFree(children);
  }
  return order;
}

unsigned long TopLevelOf(Display* display, unsigned long window) {
  // Climbs one parent at a time, since a window manager may put the window inside a frame. For a
  // window in a frame in the root, the first pass moves to the frame and the second returns it. A
  // failed query gives 0.
  while (true) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    if (children != nullptr) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
}

std::vector<ui::Rect> ShapeOf(Display* display, unsigned long window) {
  int count = 0;
  int ordering = 0;
  XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
  std::vector<ui::Rect> out;
  for (int i = 0; i < count; ++i) {
    out.push_back({rects[i].x, rects[i].y, rects[i].width, rects[i].height});
  }
  if (rects != nullptr) XFree(rects);
  return out;
}

bool Covers(const std::vector<ui::Rect>& rects, ui::Point p) {
  for (const ui::Rect& r : rects) {
    if (r.Contains(p)) return true;
  }
  return false;
}

int64_t AreaOf(const std::vector<ui::Rect>& rects) {
  int64_t area = 0;
  // One side is widened before multiplying, so the product is 64-bit. Areas are simply added,
  // which is right for X's shape rectangles because they do not overlap.
  for (const ui::Rect& r : rects) area += int64_t{r.width} * r.height;
  return area;
}

std::vector<ui::Rect> InputShapeOf(Display* display, unsigned long window) {
  int count = 0;
  int ordering = 0;
  // The input shape is separate from the bounding one: a window can be drawn in full and still let
  // the mouse through.
  XRectangle* rects = XShapeGetRectangles(display, window, ShapeInput, &count, &ordering);
  std::vector<ui::Rect> out;
  for (int i = 0; i < count; ++i) {
    out.push_back({rects[i].x, rects[i].y, rects[i].width, rects[i].height});
  }
  if (rects != nullptr) XFree(rects);
  return out;
}

int DepthOf(Display* display, unsigned long window) {
  XWindowAttributes attributes{};
  // A depth of 0 stands for a failed query, so a test that expects 24 or 32 fails instead of
  // reading an unset value.
  if (!XGetWindowAttributes(display, window, &attributes)) return 0;
  return attributes.depth;
}

std::vector<uint32_t> WindowPixels(Display* display, unsigned long window, ui::Rect area) {
  // X requires the window to be on the screen and the area to lie within it. AllPlanes keeps the
  // alpha byte of a depth 32 window.
  XImage* image = XGetImage(display, window, area.left, area.top,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("cannot read the window");
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)));
    }
  }
  XDestroyImage(image);
  return pixels;
}

namespace {

bool CompositorSelectionOwned(Display* display) {
  // The selection has the screen's number in its name, _NET_WM_CM_S0 for screen 0. A compositing
  // manager owns it while it runs, and an owner of 0 means there is none.
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  const Atom selection = XInternAtom(display, name.c_str(), False);
  return XGetSelectionOwner(display, selection) != 0;
}

}  // namespace

Compositor::Compositor(Display* display) : display_(display) {
  char program[] = "xcompmgr";
  char* argv[] = {program, nullptr};
  // Searches PATH for the program and returns an error number, with 0 for success.
  if (posix_spawnp(&pid_, program, nullptr, nullptr, argv, environ) != 0) {
    // A failed spawn leaves the pid unspecified, so it is set back to the value the destructor
    // skips.
    pid_ = -1;
    return;
  }
  // The process exists before it composites, so this waits for the selection. On a timeout
  // running_ stays false but pid_ is kept, and the destructor still ends the process.
  running_ = PumpUntil([&] { return CompositorSelectionOwned(display_); }, 5000);
}

Compositor::~Compositor() {
  // This guard matters: kill() with -1 would signal every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Collects the child, so it does not stay behind as a zombie.
  waitpid(pid_, nullptr, 0);
  // Its selection goes with it; the next test's screen has none.
  PumpUntil([&] { return !CompositorSelectionOwned(display_); }, 3000);
}

std::vector<uint32_t> ScreenPixels(Display* display, ui::Rect area) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), area.left, area.top,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("cannot read the screen");
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      // The root's image includes the windows shown on it. The top byte carries no colour there
      // and is masked off, so values compare directly with 0xRRGGBB.
      pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    }
  }
  XDestroyImage(image);
  return pixels;
}

PlainWindow::PlainWindow(Display* display, ui::Rect bounds, uint32_t rgb, bool on_top)
    : display_(display) {
  XSetWindowAttributes attributes{};
  // The server fills the window with this itself, so no Expose event has to be answered. The
  // number serves as a pixel value as it is, which needs a screen laid out as 0xRRGGBB.
  attributes.background_pixel = rgb;
  attributes.override_redirect = False;
  attributes.event_mask = ButtonPressMask | KeyPressMask | ExposureMask;
  window_ = XCreateWindow(display_, DefaultRootWindow(display_), bounds.left, bounds.top,
                          static_cast<unsigned>(bounds.width), static_cast<unsigned>(bounds.height),
                          0, CopyFromParent, InputOutput, CopyFromParent,
                          CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
  XStoreName(display_, window_, "film");
  // Under a window manager: where the test puts it, with no frame (a
  // player showing the film full screen has none).
  XSizeHints hints{};
  // Marks place and size as chosen by the user, which window managers respect more than a
  // program's own wish.
  hints.flags = USPosition | USSize;
  hints.x = bounds.left;
  hints.y = bounds.top;
  hints.width = bounds.width;
  hints.height = bounds.height;
  XSetWMNormalHints(display_, window_, &hints);
  // The third value, 0, is the decorations themselves: none. Xlib takes properties of format 32 as
  // an array of long, even where long has 64 bits.
  const long no_decorations[5] = {2 /* decorations given */, 0, 0, 0, 0};
  const Atom motif_hints = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display_, window_, motif_hints, motif_hints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(no_decorations), 5);
  // Mapped after the hints are set, because a window manager reads them when it takes the window
  // on.
  XMapWindow(display_, window_);
  if (on_top) {
    XRaiseWindow(display_, window_);
  } else {
    XLowerWindow(display_, window_);
  }
  // Waits until the server has handled all of the above, so another connection sees the window
  // too.
  XSync(display_, False);
}

PlainWindow::~PlainWindow() {
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

void PlainWindow::Focus() {
  // Under a window manager the window is shown once the manager has taken
  // it on; the focus can only go to a window on the screen.
  for (int waited = 0; waited < 2000; waited += 10) {
    XWindowAttributes attributes{};
    // Setting the focus to a window that is not viewable is an X error, hence the wait of up to
    // two seconds.
    if (XGetWindowAttributes(display_, window_, &attributes) &&
        attributes.map_state == IsViewable) {
      break;
    }
    QThread::msleep(10);
  }
  // A window manager is asked (as a pager asks, which it always obeys);
  // with none the focus is set directly.
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window_;
  request.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = 2;
  request.xclient.data.l[1] = CurrentTime;
  // Window managers listen on the root with these two masks, so the request goes there and not to
  // the window.
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
  // Either way of asking may take effect late. After two seconds this returns without saying so,
  // and a test that depends on the focus checks FocusedWindow().
  for (int waited = 0; waited < 2000; waited += 10) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == window_) return;
    QThread::msleep(10);
  }
}

void PlainWindow::FullScreenOnTop() {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window_;
  request.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = 1;  // add
  request.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False));
  request.xclient.data.l[3] = 2;  // from a pager: always obeyed
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XRaiseWindow(display_, window_);
  XSync(display_, False);
}

void PlainWindow::Poll() {
  // XNextEvent blocks on an empty queue, so it is called only while XPending reports something.
  // Events for other windows on this connection are taken off too and dropped.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.xany.window != window_) continue;
    if (event.type == ButtonPress) ++presses;
    if (event.type == KeyPress) {
      // Index 0 is the key without modifiers, so Shift with A is recorded as "a".
      const KeySym sym = XLookupKeysym(&event.xkey, 0);
      const char* name = XKeysymToString(sym);
      keys.push_back(name != nullptr ? name : "?");
    }
  }
}

bool PumpUntil(const std::function<bool()>& done, int limit_ms) {
  QElapsedTimer elapsed;
  elapsed.start();
  // The condition is tested before the clock, so one that already holds returns true without
  // turning the loop. The short sleep keeps the wait from using a whole processor.
  while (!done()) {
    if (elapsed.elapsed() > limit_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

void PumpFor(int ms) {
  // The condition never holds, so the wait ends at the limit and its false result is expected.
  PumpUntil([] { return false; }, ms);
}

bool Xdotool(const std::string& arguments) {
  // The line goes through a shell, so quoting is up to the caller. Qt's loop stands still until
  // xdotool ends.
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

void XdotoolInBackground(const std::string& arguments) {
  // The ampersand makes the shell return at once, so Qt's loop can turn while xdotool works. The
  // status tells nothing about xdotool itself and is ignored.
  [[maybe_unused]] const int started =
      std::system(("xdotool " + arguments + " >/dev/null 2>&1 &").c_str());
}

}  // namespace qt_test

#pragma once
// The X server as the tests see it, through a connection of their own: a
// window's shape, pixels of the screen, a plain coloured window that stands
// for the film (or for the player that has the keyboard), and a pump that
// turns Qt's loop while the test waits for something to happen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/geometry.h"

// Xlib's display, declared as Xlib does (its header's macros clash with Qt's).
typedef struct _XDisplay Display;

namespace qt_test {

class XConnection {
 public:
  XConnection();
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  Display* get() const { return display_; }

 private:
  Display* display_;
};

// The window with the keyboard focus.
unsigned long FocusedWindow(Display* display);
// The top-level windows of the screen, bottom to top.
std::vector<unsigned long> StackingOrder(Display* display);
// The top-level window (a window manager's frame, or the window itself)
// that holds `window`.
unsigned long TopLevelOf(Display* display, unsigned long window);

// The window's bounding shape in window coordinates (the whole window
// when it has none).
std::vector<ui::Rect> ShapeOf(Display* display, unsigned long window);
bool Covers(const std::vector<ui::Rect>& rects, ui::Point p);
int64_t AreaOf(const std::vector<ui::Rect>& rects);

// The screen's pixels over `area`, as 0xRRGGBB row by row.
std::vector<uint32_t> ScreenPixels(Display* display, ui::Rect area);

// A top-level window of one colour, mapped below every other window (or on
// top), that records the mouse presses and key presses it gets.
class PlainWindow {
 public:
  PlainWindow(Display* display, ui::Rect bounds, uint32_t rgb, bool on_top = false);
  ~PlainWindow();
  PlainWindow(const PlainWindow&) = delete;
  PlainWindow& operator=(const PlainWindow&) = delete;
  unsigned long id() const { return window_; }
  // Gives it the keyboard focus.
  void Focus();
  // Asks the window manager to show it full screen, as players do; raises
  // it over every window (the same with no window manager).
  void FullScreenOnTop();
  // Reads what has arrived so far.
  void Poll();
  int presses = 0;
  std::vector<std::string> keys;  // key symbol names, in order

 private:
  Display* display_;
  unsigned long window_;
};

// The window's input shape (where the mouse reaches it) in window
// coordinates, its depth (32: it has an alpha channel), and its own
// pixels as 0xAARRGGBB row by row (the alpha as drawn: a compositor keeps
// the window's contents apart from the screen's).
std::vector<ui::Rect> InputShapeOf(Display* display, unsigned long window);
int DepthOf(Display* display, unsigned long window);
std::vector<uint32_t> WindowPixels(Display* display, unsigned long window, ui::Rect area);

// A compositing manager (xcompmgr) on the test's screen for as long as it
// lives; running() once it owns the screen's compositor selection.
class Compositor {
 public:
  explicit Compositor(Display* display);
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;
  bool running() const { return running_; }

 private:
  Display* display_;
  int pid_ = -1;
  bool running_ = false;
};

// Turns Qt's event loop until `done` holds or `limit_ms` have passed.
bool PumpUntil(const std::function<bool()>& done, int limit_ms = 5000);
void PumpFor(int ms);
// Runs xdotool with these arguments; true when it succeeded.
bool Xdotool(const std::string& arguments);
// The same without waiting for it to finish.
void XdotoolInBackground(const std::string& arguments);

}  // namespace qt_test

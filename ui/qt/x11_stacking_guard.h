#pragma once
// Keeps the keyed forms (the overlay) above other programs' windows on X11.
// Those forms bypass the window manager, so none of its layers (a focused
// full-screen player's lies above every other) holds them down; whenever a
// window of another program is shown or restacked over one, it is raised
// again. Events only, no polling; the focus is never taken, and at most
// RaiseLimiter's rate of raises, so two programs that both insist on the
// top do not take turns for ever. While a modal window of the program is
// up they step down just below it instead, as for a dialog on Windows.
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

#include "ui/raise_limiter.h"

struct xcb_connection_t;

namespace ui::qt {

class QtBackend;

class X11StackingGuard {
 public:
  // Watches the X display the program runs on; nullptr when there is none.
  static std::unique_ptr<X11StackingGuard> Start(QtBackend& backend);
  X11StackingGuard(QtBackend& backend, xcb_connection_t* connection, unsigned root);
  ~X11StackingGuard();
  X11StackingGuard(const X11StackingGuard&) = delete;
  X11StackingGuard& operator=(const X11StackingGuard&) = delete;

  // Raises each shown keyed form that a window of another program covers,
  // or puts it just below the program's modal window while one is up.
  void Check();

 private:
  void ReadEvents();

  QtBackend& backend_;
  xcb_connection_t* connection_;
  unsigned root_;
  std::unique_ptr<QSocketNotifier> notifier_;
  // One more check when a refused raise may go ahead.
  QTimer retry_;
  RaiseLimiter limiter_;
};

}  // namespace ui::qt

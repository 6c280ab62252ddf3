#pragma once
// Whether a form of ours is covered by another program's window, from the
// screen's top-level windows above it. Platform-free so it is tested
// without an X server.
#include <vector>

#include "ui/geometry.h"

namespace ui::qt {

struct WindowAbove {
  Rect bounds;              // on the screen
  bool shown = false;       // mapped and viewable
  bool bypasses_manager = false;  // menus, tooltips, notifications
  bool ours = false;        // one of the program's windows, or a frame around one
};

// True when a shown window of another program, not a menu-like window that
// bypasses the window manager, overlaps `form`.
bool CoveredByOtherProgram(const Rect& form, const std::vector<WindowAbove>& above);

}  // namespace ui::qt

#pragma once
// Which monitor a point or a window is on, from the monitors' rectangles.
#include <optional>
#include <vector>

#include "ui/geometry.h"

namespace ui {

// The centre of `r` (rounded towards its top-left).
Point CentreOf(Rect r);

// The first monitor whose rectangle holds `p`, if any.
std::optional<Rect> MonitorAt(const std::vector<Rect>& monitors, Point p);

// The monitor that holds the centre of `window`; a window whose centre is on
// no monitor belongs to the nearest one. `monitors` must not be empty.
Rect MonitorOf(const std::vector<Rect>& monitors, Rect window);

// `window` moved to the centre of `monitor` if its centre is on another
// monitor (or none); unchanged if it is already on `monitor`.
Rect KeptOnMonitor(const std::vector<Rect>& monitors, Rect monitor, Rect window);

}  // namespace ui

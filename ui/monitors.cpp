/*
 * Assigns a window to a monitor by its centre point, falling back to the least squared distance
 * when no monitor holds it.
 */
#include "ui/monitors.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ui {

namespace {

// Squared distance from `p` to the nearest point of `r`.
int64_t DistanceSquared(Rect r, Point p) {
  // Right() lies just outside the rectangle, so the last column is Right() - 1: for a monitor from
  // 0 to 1920, x = 1920 is 1 away.
  const int64_t dx = p.x < r.left ? r.left - p.x : (p.x >= r.Right() ? p.x - (r.Right() - 1) : 0);
  const int64_t dy = p.y < r.top ? r.top - p.y : (p.y >= r.Bottom() ? p.y - (r.Bottom() - 1) : 0);
  return dx * dx + dy * dy;
}

}  // namespace

Point CentreOf(Rect r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

std::optional<Rect> MonitorAt(const std::vector<Rect>& monitors, Point p) {
  const auto found =
      std::find_if(monitors.begin(), monitors.end(), [p](const Rect& m) { return m.Contains(p); });
  if (found == monitors.end()) return std::nullopt;
  return *found;
}

Rect MonitorOf(const std::vector<Rect>& monitors, Rect window) {
  const Point centre = CentreOf(window);
  if (const std::optional<Rect> holding = MonitorAt(monitors, centre)) return *holding;
  Rect nearest = monitors.front();
  int64_t best = std::numeric_limits<int64_t>::max();
  for (const Rect& m : monitors) {
    const int64_t d = DistanceSquared(m, centre);
    // Strictly less, so on a tie the earlier monitor in the list stays.
    if (d < best) {
      best = d;
      nearest = m;
    }
  }
  return nearest;
}

Rect KeptOnMonitor(const std::vector<Rect>& monitors, Rect monitor, Rect window) {
  // A centre on no monitor gives an empty optional, which equals no rectangle, so the window is
  // moved.
  if (MonitorAt(monitors, CentreOf(window)) == monitor) return window;
  return {monitor.left + (monitor.width - window.width) / 2,
          monitor.top + (monitor.height - window.height) / 2, window.width, window.height};
}

}  // namespace ui

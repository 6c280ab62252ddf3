/*
 * Compares the monitors under the strip's centre before and after a drag, and builds new bounds
 * only when they differ.
 */
#include "overlay/drop_placement.h"

#include "ui/monitors.h"

namespace telvora {

std::optional<ui::Rect> OverlayBoundsAfterDrop(const std::vector<ui::Rect>& monitors,
                                               ui::Rect grabbed, ui::Rect dropped) {
  const std::optional<ui::Rect> target = ui::MonitorAt(monitors, ui::CentreOf(dropped));
  if (!target) return std::nullopt;  // let go between or beside the monitors
  if (ui::MonitorAt(monitors, ui::CentreOf(grabbed)) == target) return std::nullopt;
  // A monitor at left 1920, 1920 wide, gives left 1930 and width 1900.
  return ui::Rect{target->left + kOverlayMonitorMargin / 2, dropped.top,
                  target->width - kOverlayMonitorMargin, dropped.height};
}

}  // namespace telvora

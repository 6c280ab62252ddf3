#pragma once
// Where the overlay goes when it is let go after a drag by its letters.
#include <optional>
#include <vector>

#include "ui/geometry.h"

namespace telvora {

// The overlay spans its monitor but for this margin, half on each side.
inline constexpr int kOverlayMonitorMargin = 20;

// `grabbed` is where the overlay was when the drag began, `dropped` where it
// is let go. If its centre has come onto another monitor, it spans that
// monitor (width less the margin, left edge half the margin in) at the
// height it was dropped; otherwise it stays where it was dropped (nullopt).
std::optional<ui::Rect> OverlayBoundsAfterDrop(const std::vector<ui::Rect>& monitors,
                                               ui::Rect grabbed, ui::Rect dropped);

}  // namespace telvora

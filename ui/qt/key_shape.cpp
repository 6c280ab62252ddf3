/*
 * Finds the region of a picture's pixels that differ from the key colour, either from the whole
 * picture or by patching an earlier region where the picture was redrawn.
 */
#include "ui/qt/key_shape.h"

#include <cstdint>
#include <vector>

#include "ui/qt/key_mask.h"

namespace ui::qt {

namespace {

// The runs of `area` (inside the picture) as rectangles of the picture.
void AddRunsOf(const QImage& picture, const QRect& area, Color key, std::vector<QRect>& rects) {
  const int stride = static_cast<int>(picture.bytesPerLine() / 4);
  const auto* pixels = reinterpret_cast<const uint32_t*>(picture.constBits()) +
                       static_cast<ptrdiff_t>(area.top()) * stride + area.left();
  for (const Rect& r : RunsNotOfColor(pixels, area.width(), area.height(), stride, key)) {
    rects.emplace_back(r.left + area.left(), r.top + area.top(), r.width, r.height);
  }
}

QRegion RegionOf(const std::vector<QRect>& rects) {
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace

QRegion KeyShapeOf(const QImage& picture, Color key) {
  std::vector<QRect> rects;
  if (!picture.isNull()) AddRunsOf(picture, picture.rect(), key, rects);
  return RegionOf(rects);
}

QRegion KeyShapeAfterRepaint(const QRegion& shape, const QImage& picture, const QRegion& repainted,
                             Color key) {
  // Clipped to the picture, since the scan reads pixel memory directly and would otherwise run
  // past it.
  const QRegion area = repainted.intersected(picture.rect());
  QRegion fresh;
  // Each rectangle's runs are banded in themselves, not among each other.
  for (const QRect& r : area) {
    // setRects expects sorted, disjoint rectangles, which runs from two areas side by side would
    // not be in one list. Each area gets its own region, and the union merges them.
    std::vector<QRect> rects;
    AddRunsOf(picture, r, key, rects);
    fresh += RegionOf(rects);
  }
  // The area is cut out first so that pixels which have turned to the key colour leave the shape;
  // a union alone could only add.
  return shape.subtracted(area).united(fresh);
}

}  // namespace ui::qt

/*
 * Keeps one opacity byte for each pixel of a surface and finally merges these bytes with the drawn
 * colours. Reset sizes the plane and makes it see-through, the drawing calls then set bytes inside
 * rectangles, and Premultiply writes the result into the caller's pixels. Rectangles pass through
 * Cut first, so the loops touch just the bytes that exist. Later calls win: a Fill can lower what
 * an opaque call set.
 */
#include "ui/alpha_plane.h"

#include <algorithm>

namespace ui {

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFFu;

uint32_t Weighed(uint32_t pixel, uint32_t alpha) {
  // x * a / 255, rounded, for each of the three colours.
  const auto channel = [&](int shift) {
    // Adding 128 rounds, and adding v >> 8 makes the shift divide by 255 instead of 256: colour
    // 200 at alpha 128 gives v = 25728, then (25728 + 100) >> 8 = 100.
    const uint32_t v = ((pixel >> shift) & 0xFFu) * alpha + 128u;
    return ((v + (v >> 8)) >> 8) << shift;
  };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

uint8_t AlphaOfPercent(int percent) {
  // 50 % gives (12750 + 50) / 100 = 128; the clamp keeps the result within a byte.
  const int clamped = std::clamp(percent, 0, 100);
  return static_cast<uint8_t>((clamped * 255 + 50) / 100);
}

void AlphaPlane::Reset(Size size) {
  size_ = {std::max(0, size.width), std::max(0, size.height)};
  alpha_.assign(static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height), 0);
}

Rect AlphaPlane::Cut(Rect r) const { return Intersection(r, {0, 0, size_.width, size_.height}); }

void AlphaPlane::Fill(Rect r, uint8_t alpha) {
  const Rect cut = Cut(r);
  for (int y = cut.top; y < cut.Bottom(); ++y) {
    std::fill_n(alpha_.begin() + static_cast<std::ptrdiff_t>(Index(cut.left, y)), cut.width, alpha);
  }
}

void AlphaPlane::OpaqueWhereNot(Rect r, const uint32_t* pixels, int stride, uint32_t key) {
  const Rect cut = Cut(r);
  for (int y = cut.top; y < cut.Bottom(); ++y) {
    const uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = cut.left; x < cut.Right(); ++x) {
      if ((row[x] & kColourBits) != (key & kColourBits)) alpha_[Index(x, y)] = 0xFF;
    }
  }
}

void AlphaPlane::OpaqueWhereDrawn(Point at, Size source_size, const uint32_t* source,
                                  int source_stride, uint32_t clear, Rect clip) {
  const Rect cut = Cut(Intersection({at.x, at.y, source_size.width, source_size.height}, clip));
  for (int y = cut.top; y < cut.Bottom(); ++y) {
    const uint32_t* row = source + static_cast<std::ptrdiff_t>(y - at.y) * source_stride;
    for (int x = cut.left; x < cut.Right(); ++x) {
      if ((row[x - at.x] & kColourBits) != (clear & kColourBits)) alpha_[Index(x, y)] = 0xFF;
    }
  }
}

void AlphaPlane::Premultiply(uint32_t* pixels, int stride) const {
  for (int y = 0; y < size_.height; ++y) {
    uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    const uint8_t* alpha = alpha_.data() + Index(0, y);
    for (int x = 0; x < size_.width; ++x) {
      const uint32_t a = alpha[x];
      // The pixels are changed in place, so a second call on them would weigh the partly opaque
      // ones twice.
      row[x] = a == 0xFF ? (row[x] | 0xFF000000u) : a == 0 ? 0u : Weighed(row[x], a);
    }
  }
}

}  // namespace ui

#pragma once
// The opacity of each pixel of a form drawn for a window with an alpha
// channel, kept beside its 32-bit colour pixels (0x00RRGGBB, rows of
// `stride` pixels): whatever is drawn says how opaque its pixels are, and
// Premultiply() then writes the window's premultiplied 0xAARRGGBB pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/geometry.h"

namespace ui {

// 0 % see-through, 100 % opaque, rounded to the nearest of 256 steps.
uint8_t AlphaOfPercent(int percent);

class AlphaPlane {
 public:
  // Every pixel see-through, for a surface `size` large.
  void Reset(Size size);
  Size size() const { return size_; }
  uint8_t at(int x, int y) const { return alpha_[Index(x, y)]; }

  // `r` (cut to the surface) at `alpha`.
  void Fill(Rect r, uint8_t alpha);
  // Opaque wherever `pixels` (the surface's, after drawing) in `r` are not
  // `key`: what was drawn on the see-through background.
  void OpaqueWhereNot(Rect r, const uint32_t* pixels, int stride, uint32_t key);
  // Opaque where the `source` picture (rows of `source_stride` pixels) put
  // at `at` has a pixel that is not `clear`; only inside `clip`.
  void OpaqueWhereDrawn(Point at, Size source_size, const uint32_t* source, int source_stride,
                        uint32_t clear, Rect clip);
  // The surface's colours weighed by their alpha, with the alpha in the top
  // byte, as a per-pixel-alpha window takes them.
  void Premultiply(uint32_t* pixels, int stride) const;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(size_.width) + static_cast<size_t>(x);
  }
  Rect Cut(Rect r) const;

  Size size_{};
  std::vector<uint8_t> alpha_;
};

}  // namespace ui

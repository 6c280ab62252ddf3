#pragma once
// The control panel's outline, read from its mask picture: white and red
// pixels belong to the window, anything else is cut away. The outline is
// built as one rectangle per run of kept pixels on each row.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/bitmap.h"
#include "ui/geometry.h"

namespace telvora {

enum class MaskClass { kNone, kWhite, kRed };

// A mask as raw 24-bit rows: blue, green, red bytes per pixel, each row
// padded to a multiple of four bytes, top row first.
struct MaskRows {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;

  size_t Stride() const { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }

  static MaskRows FromBitmap(const ui::Bitmap& picture);
  // Throws base::Failure if `file` is not a BMP picture of 24 or 32 bits.
  static MaskRows FromBmp(std::span<const uint8_t> file);
};

// The mask at another size: each pixel is the one under its centre, so a
// pixel's class is never a mix (at 200 % every pixel becomes a 2 x 2 block).
MaskRows ScaleMask(const MaskRows& mask, int width, int height);

// The class of pixel (x, row). x is taken as an unsigned 16-bit value; an
// empty mask, or a pixel outside it, is kNone.
MaskClass ClassifyMaskPixel(const MaskRows& mask, int row, unsigned x);

struct MaskRun {
  unsigned end = 0;  // last pixel of the run
  MaskClass cls = MaskClass::kNone;
};

// The run of pixels of the same class as pixel x, up to pixel width - 1.
MaskRun ScanRun(const MaskRows& mask, int row, unsigned x, unsigned width);

// One rectangle, one pixel tall, per run of white or red pixels, row by row,
// for a window of the given size.
std::vector<ui::Rect> WindowShapeRects(const MaskRows& mask, int width, int height);

}  // namespace telvora

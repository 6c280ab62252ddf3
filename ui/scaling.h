#pragma once
// Lengths, rectangles and pictures designed at 96 dots per inch, drawn at
// another resolution (125 % is 120 dpi, 200 % is 192).
#include <optional>

#include "ui/bitmap.h"
#include "ui/font.h"
#include "ui/geometry.h"

namespace ui {

// `length` at `dpi`, rounded half away from zero (the system's
// MulDiv(length, dpi, 96)).
int ScaleLength(int length, int dpi);

// Each edge scaled on its own, so rectangles that touch at 96 dpi still
// touch, and a rectangle's right edge is the next one's left.
Rect ScaleRect(Rect rect, int dpi);

// The picture resampled to `width` x `height` with a tent filter (bilinear
// when enlarging, averaging when shrinking), centre on centre. With `key`,
// pixels of that colour stay see-through: a pixel is the key where the
// source pixel under its centre is, and the others mix only pixels that are
// not the key, so no fringe of the key's colour shows. The same size is an
// exact copy.
Bitmap ScaleBitmap(const Bitmap& picture, int width, int height,
                   std::optional<Color> key = std::nullopt);

// The source pixel (column or row) under the centre of pixel `to` of a
// `to_size` long line resampled from a `from_size` long one.
int SourceUnderCentre(int to, int from_size, int to_size);

}  // namespace ui

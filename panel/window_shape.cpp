/*
 * Turns a mask picture into the rectangles a window is cut to. The two loaders pack the pixels
 * into padded blue, green, red rows, ScaleMask resamples such rows for another size, and
 * WindowShapeRects walks each row through ScanRun, which asks ClassifyMaskPixel about one pixel at
 * a time. These functions compute byte offsets themselves, so a change to the row layout has to
 * reach each of them.
 */
#include "panel/window_shape.h"

#include <cstring>

#include "ui/scaling.h"

namespace telvora {

MaskRows MaskRows::FromBitmap(const ui::Bitmap& picture) {
  MaskRows mask;
  mask.width = picture.width();
  mask.height = picture.height();
  // Stride reads the width, so that is set first; a row of 5 pixels takes 15 bytes and is padded
  // to 16.
  const size_t stride = mask.Stride();
  mask.bytes.assign(stride * static_cast<size_t>(mask.height), 0);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const ui::Color c = picture.At(x, y);
      const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
      mask.bytes[at] = c.b;
      mask.bytes[at + 1] = c.g;
      mask.bytes[at + 2] = c.r;
    }
  }
  return mask;
}

MaskRows MaskRows::FromBmp(std::span<const uint8_t> file) {
  // The rows as the file holds them, without a picture between: the panel's
  // mask is read before the splash.
  const ui::BmpLayout bmp = ui::ReadBmpLayout(file, "window mask");
  MaskRows mask;
  mask.width = bmp.width;
  mask.height = bmp.height;
  const size_t stride = mask.Stride();
  const size_t width = static_cast<size_t>(bmp.width);
  mask.bytes.assign(stride * static_cast<size_t>(mask.height), 0);
  for (int y = 0; y < mask.height; ++y) {
    const uint8_t* from = bmp.Row(file, y);
    uint8_t* to = &mask.bytes[static_cast<size_t>(y) * stride];
    if (bmp.bytes_per_pixel == 3) {
      std::memcpy(to, from, width * 3);  // the padding stays 0
      continue;
    }
    // With four bytes per pixel the fourth is dropped: the source steps by 4, the target by 3.
    for (size_t x = 0; x < width; ++x, from += bmp.bytes_per_pixel, to += 3) std::memcpy(to, from, 3);
  }
  return mask;
}

MaskRows ScaleMask(const MaskRows& mask, int width, int height) {
  if (width == mask.width && height == mask.height) return mask;
  MaskRows scaled;
  // An empty side gives an empty mask, whose pixels all class as kNone.
  if (mask.width <= 0 || mask.height <= 0 || width <= 0 || height <= 0) return scaled;
  scaled.width = width;
  scaled.height = height;
  const size_t stride = scaled.Stride();
  scaled.bytes.assign(stride * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const size_t from_row =
        static_cast<size_t>(ui::SourceUnderCentre(y, mask.height, height)) * mask.Stride();
    for (int x = 0; x < width; ++x) {
      const size_t from = from_row + static_cast<size_t>(ui::SourceUnderCentre(x, mask.width, width)) * 3;
      // A pixel passed over here keeps the zeros from assign, which class as kNone, so it is cut
      // away.
      if (from + 2 >= mask.bytes.size()) continue;
      std::memcpy(&scaled.bytes[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3],
                  &mask.bytes[from], 3);
    }
  }
  return scaled;
}

MaskClass ClassifyMaskPixel(const MaskRows& mask, int row, unsigned x) {
  const unsigned column = static_cast<uint16_t>(x);
  if (mask.width <= 0 || row < 0 || row >= mask.height || column >= static_cast<unsigned>(mask.width)) {
    return MaskClass::kNone;
  }
  const size_t at = static_cast<size_t>(row) * mask.Stride() + size_t{column} * 3;
  if (at + 2 >= mask.bytes.size()) return MaskClass::kNone;
  const uint8_t blue = mask.bytes[at];
  const uint8_t green = mask.bytes[at + 1];
  const uint8_t red = mask.bytes[at + 2];
  // White is tested first: a light pixel is white even when it is reddish.
  if (red >= 148 && green >= 148 && blue >= 148) return MaskClass::kWhite;
  // Red 200, green 150, blue 100 fails the white test on blue and is red; with green at 210 it
  // would be kNone.
  if (red >= 148 && green <= 200 && blue <= 200) return MaskClass::kRed;
  return MaskClass::kNone;
}

MaskRun ScanRun(const MaskRows& mask, int row, unsigned x, unsigned width) {
  MaskRun run{x, ClassifyMaskPixel(mask, row, x)};
  while (run.end + 1 < width && ClassifyMaskPixel(mask, row, run.end + 1) == run.cls) ++run.end;
  return run;
}

std::vector<ui::Rect> WindowShapeRects(const MaskRows& mask, int width, int height) {
  std::vector<ui::Rect> rects;
  if (width <= 0) return rects;
  const auto columns = static_cast<unsigned>(width);
  for (int row = 0; row < height; ++row) {
    for (unsigned x = 0; x < columns;) {
      // Gaps come back as runs too and are stepped over whole. The end is never before x, so each
      // pass moves on at least one pixel. A row of white, white, none, red gives a rectangle 2
      // wide at 0 and one 1 wide at 3.
      const MaskRun run = ScanRun(mask, row, x, columns);
      if (run.cls != MaskClass::kNone) {
        rects.push_back({static_cast<int>(x), row, static_cast<int>(run.end + 1 - x), 1});
      }
      x = run.end + 1;
    }
  }
  return rects;
}

}  // namespace telvora

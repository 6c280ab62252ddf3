#include "ui/qt/key_mask.h"

#include <cstddef>

namespace ui::qt {

std::vector<Rect> RunsNotOfColor(const uint32_t* pixels, int width, int height, int stride,
                                 Color key) {
  const uint32_t key_rgb = (uint32_t{key.r} << 16) | (uint32_t{key.g} << 8) | key.b;
  std::vector<Rect> runs;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    int x = 0;
    while (x < width) {
      while (x < width && (row[x] & 0xFFFFFFu) == key_rgb) ++x;
      const int start = x;
      while (x < width && (row[x] & 0xFFFFFFu) != key_rgb) ++x;
      if (x > start) runs.push_back({start, y, x - start, 1});
    }
  }
  return runs;
}

}  // namespace ui::qt

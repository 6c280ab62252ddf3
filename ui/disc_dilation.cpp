#include "ui/disc_dilation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ui {

std::vector<uint8_t> DilateByDisc(const std::vector<uint8_t>& mask, int width, int height,
                                  int radius) {
  const size_t count = static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height));
  std::vector<uint8_t> out(count, 0);
  if (count == 0 || mask.size() < count) return out;
  if (radius <= 0) {
    for (size_t i = 0; i < count; ++i) out[i] = mask[i] != 0;
    return out;
  }
  // Each row's distance to its nearest letter pixel, capped past the radius.
  const int far = radius + 1;
  std::vector<uint8_t> across(count);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = mask.data() + static_cast<size_t>(y) * width;
    uint8_t* d = across.data() + static_cast<size_t>(y) * width;
    int run = far;
    for (int x = 0; x < width; ++x) {
      run = in[x] != 0 ? 0 : std::min(run + 1, far);
      d[x] = static_cast<uint8_t>(run);
    }
    run = far;
    for (int x = width - 1; x >= 0; --x) {
      run = in[x] != 0 ? 0 : std::min(run + 1, far);
      d[x] = static_cast<uint8_t>(std::min<int>(d[x], run));
    }
  }
  // How far across the disc reaches `dy` rows up or down.
  std::vector<int> reach(static_cast<size_t>(radius) + 1);
  const double r = radius + 0.5;
  for (int dy = 0; dy <= radius; ++dy) {
    reach[static_cast<size_t>(dy)] = static_cast<int>(std::floor(std::sqrt(r * r - dy * dy)));
  }
  // Row by row, each row within the radius adds what it reaches: whole
  // rows at a time, which the compiler turns into wide compares.
  for (int y = 0; y < height; ++y) {
    uint8_t* o = out.data() + static_cast<size_t>(y) * width;
    const int first = std::max(0, y - radius);
    const int last = std::min(height - 1, y + radius);
    for (int row = first; row <= last; ++row) {
      const uint8_t limit = static_cast<uint8_t>(reach[static_cast<size_t>(row > y ? row - y : y - row)]);
      const uint8_t* d = across.data() + static_cast<size_t>(row) * width;
      for (int x = 0; x < width; ++x) o[x] |= static_cast<uint8_t>(d[x] <= limit);
    }
  }
  return out;
}

}  // namespace ui

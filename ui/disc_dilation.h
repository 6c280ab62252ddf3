#pragma once
// A letters' outline without stroking their paths: every pixel within
// `radius` pixels of a letter pixel (centre to centre, up to radius + ½,
// the pixels a round pen `radius` wide reaches around the glyphs' edges).
// Platform-free, for either backend's unsmoothed outline.
#include <cstdint>
#include <vector>

namespace ui {

// `mask`: `width` x `height` bytes, row by row, non-zero where a letter
// is. Returns the same size: 1 where the outline (or a letter) is.
std::vector<uint8_t> DilateByDisc(const std::vector<uint8_t>& mask, int width, int height,
                                  int radius);

}  // namespace ui

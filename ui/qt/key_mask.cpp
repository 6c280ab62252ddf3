#include "ui/qt/key_mask.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ui::qt {

namespace {

// The first x from `x` on whose pixel ends a run: of the key colour when
// `in_key`, of other colours otherwise; `width` when the row ends first.
// Most of a keyed window is the key: four pixels are looked at a time.
int RunEnd(const uint32_t* row, int x, int width, uint32_t key_rgb, bool in_key) {
#if defined(__SSE2__)
  const __m128i rgb = _mm_set1_epi32(0xFFFFFF);
  const __m128i key = _mm_set1_epi32(static_cast<int>(key_rgb));
  for (; x + 4 <= width; x += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i is_key = _mm_cmpeq_epi32(_mm_and_si128(pixels, rgb), key);
    const int key_lanes = _mm_movemask_ps(_mm_castsi128_ps(is_key));
    const int ending = in_key ? (~key_lanes & 0xF) : key_lanes;
    if (ending != 0) return x + __builtin_ctz(static_cast<unsigned>(ending));
  }
#endif
  while (x < width && ((row[x] & 0xFFFFFFu) == key_rgb) == in_key) ++x;
  return x;
}

}  // namespace

std::vector<Rect> RunsNotOfColor(const uint32_t* pixels, int width, int height, int stride,
                                 Color key) {
  const uint32_t key_rgb = (uint32_t{key.r} << 16) | (uint32_t{key.g} << 8) | key.b;
  std::vector<Rect> runs;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    int x = 0;
    while (x < width) {
      const int start = RunEnd(row, x, width, key_rgb, true);
      x = RunEnd(row, start, width, key_rgb, false);
      if (x > start) runs.push_back({start, y, x - start, 1});
    }
  }
  return runs;
}

}  // namespace ui::qt

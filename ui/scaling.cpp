/*
 * Converts lengths and rectangles from design units to a screen resolution, and resamples pictures
 * to a new size. ScaleBitmap sends a picture without a key colour through two passes, across and
 * then down, and one with a key through a pixel-by-pixel mix that leaves the key out. Both take
 * their source pixels and weights from Taps; the keyed path also asks SourceUnderCentre which
 * pixels stay key. No state is kept between calls.
 */
#include "ui/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ui {

// The product is taken in 64 bits so that it cannot overflow. Division truncates toward zero, so a
// negative value is negated, rounded and negated back: 3 at 120 dpi gives (360 + 48) / 96 = 4, and
// -2 gives -(288 / 96) = -3.
int ScaleLength(int length, int dpi) {
  const int64_t scaled = int64_t{length} * dpi;
  const int64_t half = kDesignDpi / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / kDesignDpi
                                      : -((-scaled + half) / kDesignDpi));
}

Rect ScaleRect(Rect rect, int dpi) {
  const int left = ScaleLength(rect.left, dpi);
  const int top = ScaleLength(rect.top, dpi);
  // The size is the difference of the scaled edges, so equal widths may come out a pixel apart: at
  // 120 dpi a width of 2 becomes 3 from left 0, but 2 from left 2 (edges 3 and 5).
  return {left, top, ScaleLength(rect.Right(), dpi) - left, ScaleLength(rect.Bottom(), dpi) - top};
}

int SourceUnderCentre(int to, int from_size, int to_size) {
  if (to_size <= 0 || from_size <= 0) return 0;
  // The floor of (to + 0.5) * from_size / to_size, doubled to stay in integers: pixel 1 of 2 from
  // a line of 3 gives 9 / 4 = 2. The clamp keeps a `to` outside the line on a real pixel.
  const int64_t at = (2 * int64_t{to} + 1) * from_size / (2 * int64_t{to_size});
  return static_cast<int>(std::clamp<int64_t>(at, 0, from_size - 1));
}

namespace {

struct Tap {
  int from = 0;
  double weight = 0;
};

// For each pixel of a `to_size` line, the source pixels it mixes and their
// weights: a tent as wide as one source pixel when enlarging, as wide as
// one target pixel when shrinking.
std::vector<std::vector<Tap>> Taps(int from_size, int to_size) {
  const double ratio = static_cast<double>(from_size) / to_size;
  const double radius = std::max(1.0, ratio);
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(to_size));
  for (int to = 0; to < to_size; ++to) {
    // Pixel centres lie half a unit in: going from 2 to 4 pixels, pixel 1 has its centre at 0.25
    // and mixes source pixels 0 and 1 at 0.75 and 0.25.
    const double centre = (to + 0.5) * ratio - 0.5;
    const int first = static_cast<int>(std::floor(centre - radius)) + 1;
    const int last = static_cast<int>(std::ceil(centre + radius)) - 1;
    for (int from = first; from <= last; ++from) {
      const double weight = 1.0 - std::abs(from - centre) / radius;
      if (weight <= 0) continue;
      // Clamped only after weighing, so a tap past the border counts for the edge pixel: from 2 to
      // 4, pixel 0 puts both 0.25 and 0.75 on source pixel 0.
      taps[static_cast<size_t>(to)].push_back({std::clamp(from, 0, from_size - 1), weight});
    }
  }
  return taps;
}

uint32_t Packed(Color c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

uint8_t Channel(double sum, double weight) {
  return static_cast<uint8_t>(std::clamp(std::lround(sum / weight), 0L, 255L));
}

uint8_t Channel(float value) {
  return static_cast<uint8_t>(std::clamp(static_cast<int>(value + 0.5f), 0, 255));
}

// Without a key the filter is separable: each row across, then each column
// down, with the weights summing to one.
std::vector<uint32_t> Resampled(const Bitmap& picture, int width, int height) {
  std::vector<std::vector<Tap>> columns = Taps(picture.width(), width);
  std::vector<std::vector<Tap>> rows = Taps(picture.height(), height);
  for (auto* taps : {&columns, &rows}) {
    for (std::vector<Tap>& line : *taps) {
      double total = 0;
      for (const Tap& tap : line) total += tap.weight;
      // Raw weights add up to about the ratio when shrinking (2 for 4 to 2), so without this step
      // the picture would brighten.
      for (Tap& tap : line) tap.weight /= total;
    }
  }
  const auto source_width = static_cast<size_t>(picture.width());
  const auto target_width = static_cast<size_t>(width);
  // Red, green, blue of each source row at the target width.
  std::vector<float> across(static_cast<size_t>(picture.height()) * target_width * 3);
  for (size_t y = 0; y < static_cast<size_t>(picture.height()); ++y) {
    const uint32_t* row = picture.pixels() + y * source_width;
    float* out = &across[y * target_width * 3];
    for (size_t x = 0; x < target_width; ++x, out += 3) {
      for (const Tap& tap : columns[x]) {
        const uint32_t v = row[tap.from];
        const auto w = static_cast<float>(tap.weight);
        out[0] += w * static_cast<float>((v >> 16) & 0xFF);
        out[1] += w * static_cast<float>((v >> 8) & 0xFF);
        out[2] += w * static_cast<float>(v & 0xFF);
      }
    }
  }
  std::vector<uint32_t> pixels(target_width * static_cast<size_t>(height));
  std::vector<float> mixed(target_width * 3);
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    std::fill(mixed.begin(), mixed.end(), 0.0f);
    for (const Tap& tap : rows[y]) {
      const float* from = &across[static_cast<size_t>(tap.from) * target_width * 3];
      const auto w = static_cast<float>(tap.weight);
      for (size_t i = 0; i < mixed.size(); ++i) mixed[i] += w * from[i];
    }
    uint32_t* out = &pixels[y * target_width];
    for (size_t x = 0; x < target_width; ++x) {
      out[x] = (uint32_t{Channel(mixed[3 * x])} << 16) | (uint32_t{Channel(mixed[3 * x + 1])} << 8) |
               Channel(mixed[3 * x + 2]);
    }
  }
  return pixels;
}

// With a key, each pixel on its own: the key where the pixel under its
// centre is the key, else a mix of the pixels that are not.
std::vector<uint32_t> ResampledAroundKey(const Bitmap& picture, int width, int height,
                                         uint32_t key) {
  const std::vector<std::vector<Tap>> columns = Taps(picture.width(), width);
  const std::vector<std::vector<Tap>> rows = Taps(picture.height(), height);
  const uint32_t* from = picture.pixels();
  const auto source_width = static_cast<size_t>(picture.width());
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const int centre_row = SourceUnderCentre(y, picture.height(), height);
    for (int x = 0; x < width; ++x) {
      uint32_t& out = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                             static_cast<size_t>(x)];
      const int centre_column = SourceUnderCentre(x, picture.width(), width);
      const uint32_t under =
          from[static_cast<size_t>(centre_row) * source_width + static_cast<size_t>(centre_column)];
      if (under == key) {
        out = under;
        continue;
      }
      double r = 0, g = 0, b = 0, total = 0;
      for (const Tap& row : rows[static_cast<size_t>(y)]) {
        for (const Tap& column : columns[static_cast<size_t>(x)]) {
          const uint32_t v =
              from[static_cast<size_t>(row.from) * source_width + static_cast<size_t>(column.from)];
          if (v == key) continue;
          const double w = row.weight * column.weight;
          r += w * ((v >> 16) & 0xFF);
          g += w * ((v >> 8) & 0xFF);
          b += w * (v & 0xFF);
          total += w;
        }
      }
      // The total cannot be zero here: the pixel under the centre is not the key and lies within
      // half a source pixel of the centre, so it weighs at least 0.5 each way.
      out = (uint32_t{Channel(r, total)} << 16) | (uint32_t{Channel(g, total)} << 8) |
            Channel(b, total);
    }
  }
  return pixels;
}

}  // namespace

Bitmap ScaleBitmap(const Bitmap& picture, int width, int height, std::optional<Color> key) {
  // Also keeps zero sizes away from the divisions in Taps.
  if (picture.empty() || width <= 0 || height <= 0) return {};
  if (width == picture.width() && height == picture.height()) return picture;
  return Bitmap::FromPixels(width, height,
                            key ? ResampledAroundKey(picture, width, height, Packed(*key))
                                : Resampled(picture, width, height));
}

}  // namespace ui

#include "ui/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ui {

int ScaleLength(int length, int dpi) {
  const int64_t scaled = int64_t{length} * dpi;
  const int64_t half = kDesignDpi / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / kDesignDpi
                                      : -((-scaled + half) / kDesignDpi));
}

Rect ScaleRect(Rect rect, int dpi) {
  const int left = ScaleLength(rect.left, dpi);
  const int top = ScaleLength(rect.top, dpi);
  return {left, top, ScaleLength(rect.Right(), dpi) - left, ScaleLength(rect.Bottom(), dpi) - top};
}

int SourceUnderCentre(int to, int from_size, int to_size) {
  if (to_size <= 0 || from_size <= 0) return 0;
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
    const double centre = (to + 0.5) * ratio - 0.5;
    const int first = static_cast<int>(std::floor(centre - radius)) + 1;
    const int last = static_cast<int>(std::ceil(centre + radius)) - 1;
    for (int from = first; from <= last; ++from) {
      const double weight = 1.0 - std::abs(from - centre) / radius;
      if (weight <= 0) continue;
      taps[static_cast<size_t>(to)].push_back({std::clamp(from, 0, from_size - 1), weight});
    }
  }
  return taps;
}

uint32_t Packed(Color c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

uint8_t Channel(double sum, double weight) {
  return static_cast<uint8_t>(std::clamp(std::lround(sum / weight), 0L, 255L));
}

}  // namespace

Bitmap ScaleBitmap(const Bitmap& picture, int width, int height, std::optional<Color> key) {
  if (picture.empty() || width <= 0 || height <= 0) return {};
  if (width == picture.width() && height == picture.height()) return picture;
  const std::vector<std::vector<Tap>> columns = Taps(picture.width(), width);
  const std::vector<std::vector<Tap>> rows = Taps(picture.height(), height);
  const uint32_t* from = picture.pixels();
  const auto source_width = static_cast<size_t>(picture.width());
  const bool keyed = key.has_value();
  const uint32_t packed_key = keyed ? Packed(*key) : 0;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const int centre_row = SourceUnderCentre(y, picture.height(), height);
    for (int x = 0; x < width; ++x) {
      uint32_t& out = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                             static_cast<size_t>(x)];
      if (keyed) {
        const int centre_column = SourceUnderCentre(x, picture.width(), width);
        const uint32_t under =
            from[static_cast<size_t>(centre_row) * source_width + static_cast<size_t>(centre_column)];
        if (under == packed_key) {
          out = under;
          continue;
        }
      }
      double r = 0, g = 0, b = 0, total = 0;
      for (const Tap& row : rows[static_cast<size_t>(y)]) {
        for (const Tap& column : columns[static_cast<size_t>(x)]) {
          const uint32_t v =
              from[static_cast<size_t>(row.from) * source_width + static_cast<size_t>(column.from)];
          if (keyed && v == packed_key) continue;
          const double w = row.weight * column.weight;
          r += w * ((v >> 16) & 0xFF);
          g += w * ((v >> 8) & 0xFF);
          b += w * (v & 0xFF);
          total += w;
        }
      }
      out = (uint32_t{Channel(r, total)} << 16) | (uint32_t{Channel(g, total)} << 8) |
            Channel(b, total);
    }
  }
  return Bitmap::FromPixels(width, height, std::move(pixels));
}

}  // namespace ui

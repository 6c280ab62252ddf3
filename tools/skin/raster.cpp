/*
 * Draws shapes on a canvas of doubles and lays soft layers over it. Fill walks the pixels in a
 * shape's bounds, weighs them with Coverage and mixes in what the paint returns for the Sample;
 * Glaze is a Fill whose paint reads the canvas back. Shadows and glows take another path:
 * AlphaMap::Of stores coverage, Blur spreads it, and Tint or AddLight puts it on the canvas.
 * Quantized comes last, as it rounds to bytes.
 */
#include "tools/skin/raster.h"

#include <algorithm>
#include <cmath>

namespace telvora::skin {
namespace {

constexpr int kSamplesPerSide = 4;

uint8_t ToByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Compares the distance 0.35 to either side on both axes; it grows outwards, so the slope points
// out. Where the differences cancel, as at the middle of a circle, straight up stands in and
// avoids dividing by zero.
Vec2 OutwardNormal(const Shape& shape, Vec2 at) {
  constexpr double h = 0.35;
  const Vec2 slope{shape.Distance({at.x + h, at.y}) - shape.Distance({at.x - h, at.y}),
                   shape.Distance({at.x, at.y + h}) - shape.Distance({at.x, at.y - h})};
  const double length = Length(slope);
  return length > 1e-12 ? slope * (1.0 / length) : Vec2{0, -1};
}

// Running totals make the cost independent of the radius and keep the old values while the line is
// overwritten. Dividing by the full width even at the ends counts what lies beyond as zero: {1, 1,
// 1} with radius 1 becomes {2/3, 1, 2/3}.
void BoxBlurLine(std::vector<double>& line, int radius) {
  const int n = static_cast<int>(line.size());
  std::vector<double> sum(line.size() + 1, 0.0);
  for (int i = 0; i < n; ++i) sum[static_cast<size_t>(i) + 1] = sum[static_cast<size_t>(i)] + line[static_cast<size_t>(i)];
  const double width = 2.0 * radius + 1.0;
  for (int i = 0; i < n; ++i) {
    const int lo = std::max(0, i - radius);
    const int hi = std::min(n, i + radius + 1);
    line[static_cast<size_t>(i)] = (sum[static_cast<size_t>(hi)] - sum[static_cast<size_t>(lo)]) / width;
  }
}

}  // namespace

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scaled(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

Paint Solid(Rgb colour) {
  return [colour](const Sample&) { return colour; };
}

// The rectangle must lie inside this picture: At does not check, and an x past the right edge
// would read the next row.
Picture Picture::Cropped(int left, int top, int crop_width, int crop_height) const {
  Picture out{crop_width, crop_height, {}};
  out.pixels.resize(static_cast<size_t>(crop_width) * static_cast<size_t>(crop_height));
  for (int y = 0; y < crop_height; ++y) {
    for (int x = 0; x < crop_width; ++x) out.At(x, y) = At(left + x, top + y);
  }
  return out;
}

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

double Coverage(const Shape& shape, int x, int y) {
  const Vec2 centre{x + 0.5, y + 0.5};
  const double d = shape.Distance(centre);
  // The distances are never more than a little off, so a pixel this far
  // from the outline is wholly in or out.
  if (d > 1.0) return 0.0;
  if (d < -1.0) return 1.0;
  // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on both axes; 8 hits out of 16 give 0.5.
  int inside = 0;
  for (int sy = 0; sy < kSamplesPerSide; ++sy) {
    for (int sx = 0; sx < kSamplesPerSide; ++sx) {
      const Vec2 p{x + (sx + 0.5) / kSamplesPerSide, y + (sy + 0.5) / kSamplesPerSide};
      if (shape.Distance(p) < 0) ++inside;
    }
  }
  return inside / double{kSamplesPerSide * kSamplesPerSide};
}

void Canvas::Fill(const Shape& shape, const Paint& paint, double opacity) {
  const Box& b = shape.bounds();
  // Rounding outwards keeps partly covered edge pixels: bounds from 2.3 to 5.2 visit columns 2 to
  // 5. Clipping lets a shape hang over the canvas edge.
  const int x0 = std::max(0, static_cast<int>(std::floor(b.left)));
  const int y0 = std::max(0, static_cast<int>(std::floor(b.top)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(b.right)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(b.bottom)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const double cover = Coverage(shape, x, y) * opacity;
      if (cover <= 0) continue;
      Sample s;
      s.at = {x + 0.5, y + 0.5};
      s.distance = shape.Distance(s.at);
      s.normal = OutwardNormal(shape, s.at);
      At(x, y) = Mix(At(x, y), paint(s), cover);
    }
  }
}

void Canvas::Glaze(const Shape& shape, Rgb colour, const std::function<double(Vec2)>& opacity) {
  // The paint returns the pixel already mixed by the opacity and Fill applies coverage on top, so
  // 0.4 opacity at 0.5 coverage moves it 0.2 of the way. Truncating the centre gives back the
  // pixel's index.
  Fill(shape, [&](const Sample& s) { return Mix(At(static_cast<int>(s.at.x), static_cast<int>(s.at.y)), colour, std::clamp(opacity(s.at), 0.0, 1.0)); });
}

Picture Canvas::Quantized() const {
  Picture out{width_, height_, {}};
  out.pixels.reserve(pixels_.size());
  for (const Rgb& c : pixels_) out.pixels.push_back({ToByte(c.r), ToByte(c.g), ToByte(c.b)});
  return out;
}

AlphaMap AlphaMap::Of(const Shape& shape, int width, int height) {
  AlphaMap map(width, height);
  const Box& b = shape.bounds();
  const int x0 = std::max(0, static_cast<int>(std::floor(b.left)));
  const int y0 = std::max(0, static_cast<int>(std::floor(b.top)));
  const int x1 = std::min(width, static_cast<int>(std::ceil(b.right)));
  const int y1 = std::min(height, static_cast<int>(std::ceil(b.bottom)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) map.Set(x, y, Coverage(shape, x, y));
  }
  return map;
}

void AlphaMap::Blur(int radius) {
  if (radius <= 0) return;
  std::vector<double> line;
  // Rows then columns blur a square; the line is resized between them as their lengths differ.
  // Three passes with radius 2 reach 6 pixels out.
  for (int pass = 0; pass < 3; ++pass) {
    line.resize(static_cast<size_t>(width_));
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) line[static_cast<size_t>(x)] = At(x, y);
      BoxBlurLine(line, radius);
      for (int x = 0; x < width_; ++x) Set(x, y, line[static_cast<size_t>(x)]);
    }
    line.resize(static_cast<size_t>(height_));
    for (int x = 0; x < width_; ++x) {
      for (int y = 0; y < height_; ++y) line[static_cast<size_t>(y)] = At(x, y);
      BoxBlurLine(line, radius);
      for (int y = 0; y < height_; ++y) Set(x, y, line[static_cast<size_t>(y)]);
    }
  }
}

void AlphaMap::MultiplyBy(const AlphaMap& other) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) Set(x, y, At(x, y) * other.At(x, y));
  }
}

void Tint(Canvas& canvas, const AlphaMap& layer, Rgb colour, double strength, int dx, int dy) {
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      // Looking back by the offset moves the layer forward: with dx 2, column 10 takes layer
      // column 8, and columns 0 and 1 take 0.
      const double a = layer.At(x - dx, y - dy) * strength;
      if (a > 0) canvas.At(x, y) = Mix(canvas.At(x, y), colour, std::min(a, 1.0));
    }
  }
}

void AddLight(Canvas& canvas, const AlphaMap& layer, Rgb colour, double strength) {
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const double a = layer.At(x, y) * strength;
      if (a <= 0) continue;
      Rgb& c = canvas.At(x, y);
      // Sums may pass 255, as 200 + 255 * 0.5 = 327.5 does, and stay so until Quantized clamps
      // them.
      c = {c.r + colour.r * a, c.g + colour.g * a, c.b + colour.b * a};
    }
  }
}

}  // namespace telvora::skin

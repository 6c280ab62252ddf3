#pragma once
// A floating-point picture and the anti-aliased fill that draws shapes on it.
// Coverage comes from 4 x 4 samples per pixel, so edges get smooth greys.
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/skin/shape.h"

namespace telvora::skin {

// Channels on the 0..255 scale; may leave it until the picture is written.
struct Rgb {
  double r = 0;
  double g = 0;
  double b = 0;
};

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scaled(Rgb c, double k);

// What a paint sees for one pixel: its centre, the shape's distance there
// (negative inside) and the outward direction of the outline.
struct Sample {
  Vec2 at;
  double distance = 0;
  Vec2 normal{0, -1};
};
using Paint = std::function<Rgb(const Sample&)>;

Paint Solid(Rgb colour);

struct Pixel {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

// An 8-bit picture, the form that gets written to disk.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Pixel& At(int x, int y) { return pixels[Index(x, y)]; }
  const Pixel& At(int x, int y) const { return pixels[Index(x, y)]; }
  Picture Cropped(int left, int top, int crop_width, int crop_height) const;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  }
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb fill);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb& At(int x, int y) { return pixels_[Index(x, y)]; }
  const Rgb& At(int x, int y) const { return pixels_[Index(x, y)]; }

  // Blends `paint` over the shape, weighted by coverage times `opacity`.
  void Fill(const Shape& shape, const Paint& paint, double opacity = 1.0);
  // Blends `colour` over the shape with an opacity that varies across it.
  void Glaze(const Shape& shape, Rgb colour, const std::function<double(Vec2)>& opacity);
  // Rounded to 8 bits per channel.
  Picture Quantized() const;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// Fraction of pixel (x, y) inside the shape.
double Coverage(const Shape& shape, int x, int y);

// A grey-level layer (0..1) for shadows and glows.
class AlphaMap {
 public:
  AlphaMap(int width, int height) : width_(width), height_(height), alpha_(Size(), 0.0) {}
  static AlphaMap Of(const Shape& shape, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  double At(int x, int y) const {
    return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0.0 : alpha_[Index(x, y)];
  }
  void Set(int x, int y, double a) { alpha_[Index(x, y)] = a; }
  // Three box blurs, close to a Gaussian of about `radius` pixels.
  void Blur(int radius);
  void MultiplyBy(const AlphaMap& other);

 private:
  size_t Size() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  int width_;
  int height_;
  std::vector<double> alpha_;
};

// Blends `colour` in by layer alpha times `strength`, the layer moved by (dx, dy).
void Tint(Canvas& canvas, const AlphaMap& layer, Rgb colour, double strength, int dx = 0, int dy = 0);
// Adds light: `colour` times layer alpha times `strength`, for glows.
void AddLight(Canvas& canvas, const AlphaMap& layer, Rgb colour, double strength);

}  // namespace telvora::skin

#pragma once
// A picture in memory, top row first, one 0x00RRGGBB value per pixel.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/geometry.h"

namespace ui {

// Where an uncompressed 24- or 32-bit BMP file image keeps its pixels, for a
// reader that wants its bytes as they stand (blue, green, red, and for 32
// bits a fourth).
struct BmpLayout {
  int width = 0;
  int height = 0;
  size_t bytes_per_pixel = 0;  // 3 or 4
  size_t stride = 0;           // bytes a row in the file
  size_t data_offset = 0;
  bool bottom_up = true;

  // Row y, 0 the top, of `bytes` (the file the layout was read from).
  const uint8_t* Row(std::span<const uint8_t> bytes, int y) const {
    return bytes.data() + data_offset + stride * static_cast<size_t>(bottom_up ? height - 1 - y : y);
  }
};

// Throws Failure, naming `what`, unless `bytes` is such an image whole.
BmpLayout ReadBmpLayout(std::span<const uint8_t> bytes, const std::string& what);

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  Color At(int x, int y) const;
  void Set(int x, int y, Color c);
  // Every pixel, row after row, as 0x00RRGGBB.
  const uint32_t* pixels() const { return pixels_.data(); }

  // Names these pixels, so a backend converts a picture once: copies share
  // the name, a change (Set) gives a new one.
  uint64_t id() const { return id_; }

  // A picture of these pixels, row after row as 0x00RRGGBB; `pixels` holds
  // width x height of them.
  static Bitmap FromPixels(int width, int height, std::vector<uint32_t> pixels);

  // Decodes an uncompressed 24- or 32-bit BMP file image. Throws Failure on
  // anything else, naming `what` in the message.
  static Bitmap FromBmp(std::span<const uint8_t> bytes, const std::string& what);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
  uint64_t id_ = 0;  // 0: no pixels
};

}  // namespace ui

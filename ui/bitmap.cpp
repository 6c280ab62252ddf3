/*
 * Holds pictures as rows of 32-bit pixels and decodes BMP file images into them. ReadBmpLayout
 * checks the header and works out where the rows lie; FromBmp then copies them through
 * BmpLayout::Row, which hides whether the file runs bottom-up. Pictures built with a size, decoded
 * or changed take a fresh name from one shared counter, while a default-made one keeps 0.
 */
#include "ui/bitmap.h"

#include <atomic>
#include <cstring>

#include "base/failure.h"

namespace ui {

namespace {

// A name no picture has had yet (never 0).
uint64_t NewName() {
  // Atomic, so pictures made on several threads at once still get different names.
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color fill)
    : width_(width), height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height),
              (uint32_t{fill.r} << 16) | (uint32_t{fill.g} << 8) | fill.b),
      id_(NewName()) {}

Color Bitmap::At(int x, int y) const {
  const uint32_t v = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

void Bitmap::Set(int x, int y, Color c) {
  // A new name is taken even when the colour stays the same, so each call makes a cached
  // conversion stale.
  id_ = NewName();
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
      (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

Bitmap Bitmap::FromPixels(int width, int height, std::vector<uint32_t> pixels) {
  // The signs are tested first, because a negative size cast to size_t would become a huge number.
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    throw base::Failure("Bitmap pixels do not match its size");
  }
  Bitmap out;
  out.width_ = width;
  out.height_ = height;
  out.pixels_ = std::move(pixels);
  out.id_ = NewName();
  return out;
}

namespace {

uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}
uint16_t ReadU16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

BmpLayout ReadBmpLayout(std::span<const uint8_t> bytes, const std::string& what) {
  const auto fail = [&] { throw base::Failure("Bitmap image is not valid: " + what); };
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') fail();
  const uint32_t data_offset = ReadU32(bytes, 10);
  const auto width = static_cast<int32_t>(ReadU32(bytes, 18));
  const auto raw_height = static_cast<int32_t>(ReadU32(bytes, 22));
  const uint16_t bits = ReadU16(bytes, 28);
  const uint32_t compression = ReadU32(bytes, 30);
  // The limit of 16384 keeps the arithmetic below in range: the largest picture needs 16384 x 4 x
  // 16384 bytes, which is 2 to the power 30.
  if (width <= 0 || raw_height == 0 || width > 16384 || raw_height > 16384 ||
      raw_height < -16384 || (bits != 24 && bits != 32) || (compression != 0 && compression != 3)) {
    fail();
  }
  const bool bottom_up = raw_height > 0;
  const int height = bottom_up ? raw_height : -raw_height;
  const size_t bytes_per_pixel = bits / 8u;
  // Rows are padded to a multiple of four bytes: 5 pixels of 3 bytes are 15, and (15 + 3) with the
  // low two bits cleared is 16.
  const size_t stride = (static_cast<size_t>(width) * bytes_per_pixel + 3) & ~size_t{3};
  // The offset is compared first so that the subtraction cannot wrap below zero.
  if (data_offset > bytes.size() || bytes.size() - data_offset < stride * static_cast<size_t>(height)) fail();
  return {width, height, bytes_per_pixel, stride, data_offset, bottom_up};
}

Bitmap Bitmap::FromBmp(std::span<const uint8_t> bytes, const std::string& what) {
  const BmpLayout bmp = ReadBmpLayout(bytes, what);
  const int width = bmp.width;
  // The constructor gives the picture its name; writing the pixels directly avoids the new name
  // that Set would take for each one.
  Bitmap out(width, bmp.height);
  // Straight into the pixels, row by row: pictures are decoded at start-up.
  uint32_t* pixel = out.pixels_.data();
  for (int y = 0; y < bmp.height; ++y) {
    const uint8_t* from = bmp.Row(bytes, y);
    for (int x = 0; x < width; ++x, from += bmp.bytes_per_pixel) {
      *pixel++ = (uint32_t{from[2]} << 16) | (uint32_t{from[1]} << 8) | from[0];
    }
  }
  return out;
}

}  // namespace ui

/*
 * Encodes pictures as BMP, ICO or PNG bytes in memory, and saves finished bytes to disk. BMP and
 * ICO are assembled field by field with the little-endian helpers and share the info header and
 * the row padding rule; PNG is left to libpng. Pixel data comes in top row first, so the BMP and
 * ICO code walks the rows backwards. Icons need one alpha byte for each colour pixel.
 */
#include "tools/skin/image_files.h"

#include <png.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace telvora::skin {
namespace {

// Low byte first, so 0x1234 is stored as 34 12; bits above the lowest sixteen are dropped.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFFU);
  PutU16(out, v >> 16);
}

// BITMAPINFOHEADER; `height` is the stored height (an icon stores twice its own).
void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, uint32_t bits, uint32_t image_size) {
  PutU32(out, 40);
  PutU32(out, static_cast<uint32_t>(width));
  PutU32(out, static_cast<uint32_t>(height));
  PutU16(out, 1);
  PutU16(out, bits);
  PutU32(out, 0);  // uncompressed
  PutU32(out, image_size);
  PutU32(out, 2835);  // 72 dots per inch
  PutU32(out, 2835);
  PutU32(out, 0);
  PutU32(out, 0);
}

uint32_t Stride(int width, uint32_t bits) {
  // Rounds a row up to whole 32-bit units. A 413-pixel row at 24 bits holds 1239 bytes and takes
  // 1240; a 16-pixel mask row holds 2 and takes 4.
  return ((static_cast<uint32_t>(width) * bits + 31) / 32) * 4;
}

}  // namespace

std::vector<uint8_t> PngBytes(const IconImage& image) {
  const Picture& colour = image.colour;
  std::vector<uint8_t> rgba;
  for (size_t i = 0; i < colour.pixels.size(); ++i) {
    // at() throws std::out_of_range if alpha is shorter than the picture.
    rgba.insert(rgba.end(), {colour.pixels[i].r, colour.pixels[i].g, colour.pixels[i].b,
                             image.alpha.at(i)});
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(colour.width);
  png.height = static_cast<png_uint_32>(colour.height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size needed; the second call does the writing.
  // The row stride of 0 means tightly packed rows.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error(std::string("PNG: ") + png.message);
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error(std::string("PNG: ") + png.message);
  }
  bytes.resize(size);
  return bytes;
}

std::vector<uint8_t> BmpBytes(const Picture& picture) {
  const uint32_t stride = Stride(picture.width, 24);
  const uint32_t image_size = stride * static_cast<uint32_t>(picture.height);
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // The file header takes 14 bytes and the info header 40, so the pixels start at byte 54.
  PutU32(out, 14 + 40 + image_size);
  PutU32(out, 0);
  PutU32(out, 14 + 40);
  PutInfoHeader(out, picture.width, picture.height, 24, image_size);
  // Bottom row first, as BMP readers expect with a positive height.
  for (int y = picture.height - 1; y >= 0; --y) {
    const size_t row_start = out.size();
    for (int x = 0; x < picture.width; ++x) {
      const Pixel& p = picture.At(x, y);
      out.insert(out.end(), {p.b, p.g, p.r});
    }
    // Fills the row with zeros up to the stride: 13 pixels make 39 bytes and get one more.
    out.resize(row_start + stride, 0);
  }
  return out;
}

std::vector<uint8_t> IcoBytes(const std::vector<IconImage>& images) {
  std::vector<std::vector<uint8_t>> entries;
  for (const IconImage& image : images) {
    const Picture& c = image.colour;
    const uint32_t mask_stride = Stride(c.width, 1);
    // Counts colour and mask but not the 40-byte header. A 32 x 32 image has 4096 + 128 = 4224
    // bytes here and an entry of 4264.
    const uint32_t size = static_cast<uint32_t>(c.width * c.height * 4) + mask_stride * static_cast<uint32_t>(c.height);
    std::vector<uint8_t> entry;
    PutInfoHeader(entry, c.width, c.height * 2, 32, size);
    for (int y = c.height - 1; y >= 0; --y) {
      for (int x = 0; x < c.width; ++x) {
        const Pixel& p = c.At(x, y);
        entry.insert(entry.end(), {p.b, p.g, p.r, image.alpha[static_cast<size_t>(y * c.width + x)]});
      }
    }
    // The one-bit mask marks fully see-through pixels for old readers.
    for (int y = c.height - 1; y >= 0; --y) {
      std::vector<uint8_t> row(mask_stride, 0);
      for (int x = 0; x < c.width; ++x) {
        if (image.alpha[static_cast<size_t>(y * c.width + x)] == 0) {
          // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
          row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80U >> (x % 8));
        }
      }
      entry.insert(entry.end(), row.begin(), row.end());
    }
    entries.push_back(std::move(entry));
  }

  std::vector<uint8_t> out;
  PutU16(out, 0);
  PutU16(out, 1);  // icon
  PutU16(out, static_cast<uint32_t>(images.size()));
  // Image data follows the 6-byte header and a 16-byte record per image. With two images the first
  // starts at 38, and each record's offset moves on by the size of the entry before it.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const Picture& c = images[i].colour;
    // Width and height have one byte each; 256 wraps to 0, which the ICO format reads as 256.
    out.push_back(static_cast<uint8_t>(c.width));
    out.push_back(static_cast<uint8_t>(c.height));
    out.push_back(0);  // no palette
    out.push_back(0);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, static_cast<uint32_t>(entries[i].size()));
    PutU32(out, offset);
    offset += static_cast<uint32_t>(entries[i].size());
  }
  for (const auto& entry : entries) out.insert(out.end(), entry.begin(), entry.end());
  return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also makes the write fail, so this one check catches both.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace telvora::skin

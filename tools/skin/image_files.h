#pragma once
// Writers for the file formats the program embeds (24-bit BMP pictures, an
// ICO of 32-bit images) and the PNG icons of the Linux package.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/skin/raster.h"

namespace telvora::skin {

std::vector<uint8_t> BmpBytes(const Picture& picture);

// One size of an icon; `alpha` holds one opacity byte per pixel, top row first.
struct IconImage {
  Picture colour;
  std::vector<uint8_t> alpha;
};
std::vector<uint8_t> IcoBytes(const std::vector<IconImage>& images);
// One size as a PNG with its alpha (libpng), for the desktop's icon theme.
std::vector<uint8_t> PngBytes(const IconImage& image);

// Throws std::runtime_error when the file cannot be written.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace telvora::skin

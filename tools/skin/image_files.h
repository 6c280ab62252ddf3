#pragma once
// Writers for the two file formats the program embeds: 24-bit BMP pictures
// and an ICO of 32-bit images.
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

// Throws std::runtime_error when the file cannot be written.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace telvora::skin

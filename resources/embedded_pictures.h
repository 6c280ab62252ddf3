#pragma once
// The picture files of resources/pictures/, compiled into the program.
#include <cstdint>
#include <span>
#include <string_view>

namespace telvora {

struct EmbeddedPicture {
  std::string_view file_name;  // e.g. "Skin.bmp"
  std::span<const uint8_t> bytes;
};

std::span<const EmbeddedPicture> EmbeddedPictures();

}  // namespace telvora

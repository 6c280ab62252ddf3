/*
 * Maps each picture id to a file name, the name to its embedded bytes, and those to a bitmap that
 * is decoded once and shared.
 */
#include "resources/pictures.h"

#include <mutex>
#include <optional>
#include <string>

#include "resources/embedded_pictures.h"
#include "base/failure.h"

namespace telvora {
namespace {

// Indexed by the enum's value, so the order must match PictureId: kPausa0 is 5 and finds
// "Pausa0.bmp".
constexpr std::array<std::string_view, kAllPictures.size()> kFileNames = {
    "Skin.bmp", "Mask.bmp", "Splash.bmp",
    "Play0.bmp", "Play1.bmp", "Pausa0.bmp", "Pausa1.bmp",
    "Stop0.bmp", "Stop1.bmp", "Cerrar1.bmp", "Abrir1.bmp",
    "Ant1.bmp", "Sig1.bmp", "Sincro1.bmp", "AcelUp1.bmp", "AcelDown1.bmp",
    "FPSUp1.bmp", "FPSDw1.bmp", "HoldUp1.bmp", "HoldDown1.bmp",
    "DelayUp1.bmp", "DelayDown1.bmp", "FontUp1.bmp", "FontDown1.bmp",
};

size_t IndexOf(PictureId id) { return static_cast<size_t>(id); }

}  // namespace

std::string_view PictureFileName(PictureId id) { return kFileNames.at(IndexOf(id)); }

std::span<const uint8_t> PictureBytes(PictureId id) {
  const std::string_view name = PictureFileName(id);
  for (const EmbeddedPicture& picture : EmbeddedPictures()) {
    // The match is exact, including case.
    if (picture.file_name == name) return picture.bytes;
  }
  throw base::Failure("Picture is not in the program: " + std::string(name));
}

const ui::Bitmap& Picture(PictureId id) {
  static std::mutex guard;
  static std::array<std::optional<ui::Bitmap>, kAllPictures.size()> decoded;
  // Held while decoding too, so threads asking together decode a picture once.
  const std::lock_guard lock(guard);
  std::optional<ui::Bitmap>& slot = decoded.at(IndexOf(id));
  // If decoding throws, the slot stays empty and the next call tries again. A filled slot is never
  // replaced, which keeps returned references valid.
  if (!slot) slot = ui::Bitmap::FromBmp(PictureBytes(id), std::string(PictureFileName(id)));
  return *slot;
}

}  // namespace telvora

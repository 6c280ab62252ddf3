#pragma once
// The program's pictures, decoded from the copies compiled into it.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/bitmap.h"

namespace telvora {

enum class PictureId {
  kSkin,    // control panel face, 413 x 253
  kMask,    // control panel outline, 414 x 253
  kSplash,  // start-up picture, 456 x 361
  // Control panel feedback: 0 = under the mouse, 1 = pressed.
  kPlay0, kPlay1, kPausa0, kPausa1, kStop0, kStop1, kCerrar1, kAbrir1,
  kAnt1, kSig1, kSincro1, kAcelUp1, kAcelDown1,
  kFPSUp1, kFPSDw1, kHoldUp1, kHoldDown1, kDelayUp1, kDelayDown1, kFontUp1, kFontDown1,
};

inline constexpr std::array kAllPictures = {
    PictureId::kSkin, PictureId::kMask, PictureId::kSplash,
    PictureId::kPlay0, PictureId::kPlay1, PictureId::kPausa0, PictureId::kPausa1,
    PictureId::kStop0, PictureId::kStop1, PictureId::kCerrar1, PictureId::kAbrir1,
    PictureId::kAnt1, PictureId::kSig1, PictureId::kSincro1, PictureId::kAcelUp1, PictureId::kAcelDown1,
    PictureId::kFPSUp1, PictureId::kFPSDw1, PictureId::kHoldUp1, PictureId::kHoldDown1,
    PictureId::kDelayUp1, PictureId::kDelayDown1, PictureId::kFontUp1, PictureId::kFontDown1,
};

// The picture, decoded on first use and kept. Throws base::Failure if its
// file is missing from the build or damaged.
const ui::Bitmap& Picture(PictureId id);

// The file the picture comes from, e.g. "Skin.bmp".
std::string_view PictureFileName(PictureId id);
// The file's bytes as compiled in.
std::span<const uint8_t> PictureBytes(PictureId id);
// The outline picture's file, for code that reads its rows directly.
inline std::span<const uint8_t> MaskBmpBytes() { return PictureBytes(PictureId::kMask); }

}  // namespace telvora

#pragma once
// Pictures as QImages, each converted once for as long as it is drawn: a
// paint looks the picture up by its pixels' name and its key colour.
#include <QImage>

#include <optional>

#include "ui/bitmap.h"

namespace ui::qt {

// The picture with the key colour's pixels left transparent; the image
// stays valid until the next call.
const QImage& PictureImage(const Bitmap& bitmap, std::optional<Color> key);

}  // namespace ui::qt

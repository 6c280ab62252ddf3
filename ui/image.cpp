/*
 * Draws the stored bitmap from the box's corner or centred in it.
 */
#include "ui/image.h"

#include "ui/backend.h"

namespace ui {

void Image::SetPicture(Bitmap picture) {
  picture_ = std::move(picture);
  Invalidate();
}

void Image::Paint(Canvas& canvas) const {
  if (picture_.empty()) return;
  const Rect box = bounds();
  Point at{box.left, box.top};
  if (center) {
    // Negative for a picture wider than the box: 100 in 60 gives -20.
    at.x += (box.width - picture_.width()) / 2;
    at.y += (box.height - picture_.height()) / 2;
  }
  std::optional<Color> key;
  if (transparent) key = picture_.At(0, picture_.height() - 1);
  canvas.DrawBitmap(picture_, at, box, key);
}

}  // namespace ui

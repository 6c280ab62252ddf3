#pragma once
// The shape of a colour-keyed form's picture as a region: every pixel not of
// the key, found anew only where the picture was repainted.
#include <QImage>
#include <QRegion>

#include "ui/geometry.h"

namespace ui::qt {

// Every pixel of `picture` (32-bit) not of `key`.
QRegion KeyShapeOf(const QImage& picture, Color key);
// `shape` (the picture's as it was) after `repainted` was drawn anew:
// only that part is looked at again.
QRegion KeyShapeAfterRepaint(const QRegion& shape, const QImage& picture, const QRegion& repainted,
                             Color key);

}  // namespace ui::qt

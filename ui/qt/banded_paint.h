#pragma once
// Fills and unscaled image copies in bands of rows. Qt's raster engine hands
// a paint of more than about a hundred rows to its thread pool; for a form's
// few hundred thousand pixels, waking the pool costs more than the paint
// itself. In bands it stays on this thread, with the same pixels.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace ui::qt {

void FillInBands(QPainter& painter, const QRect& area, const QColor& colour);
// `source` of `image` to the same size at `target`'s top-left.
void DrawImageInBands(QPainter& painter, QPoint target, const QImage& image, const QRect& source);

}  // namespace ui::qt

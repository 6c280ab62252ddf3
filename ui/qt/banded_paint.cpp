/*
 * Splits a fill or an image copy into strips of at most 48 rows that meet without gap or overlap.
 */
#include "ui/qt/banded_paint.h"

#include <algorithm>

namespace ui::qt {

namespace {
constexpr int kBandRows = 48;
}  // namespace

void FillInBands(QPainter& painter, const QRect& area, const QColor& colour) {
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    // QRect's bottom() is the last row inside, hence the + 1: 100 rows give bands of 48, 48 and 4.
    const int rows = std::min(kBandRows, area.bottom() + 1 - top);
    painter.fillRect(QRect(area.left(), top, area.width(), rows), colour);
  }
}

void DrawImageInBands(QPainter& painter, QPoint target, const QImage& image, const QRect& source) {
  for (int top = 0; top < source.height(); top += kBandRows) {
    const int rows = std::min(kBandRows, source.height() - top);
    painter.drawImage(QRect(target.x(), target.y() + top, source.width(), rows), image,
                      QRect(source.left(), source.top() + top, source.width(), rows));
  }
}

}  // namespace ui::qt

#include "ui/qt/outlined_text_cache.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <list>
#include <vector>

#include "ui/disc_dilation.h"

namespace ui::qt {

namespace {

// More lines than a cue, its shadow and the banner hold.
constexpr size_t kLinesKept = 16;

struct KeptLine {
  QString text;
  QString font;
  QRgb fill;
  QRgb outline;
  int outline_px;
  bool antialiased;
  OutlinedText drawn;
};

// A transparent image covering `reach` and `margin` pixels more on every
// side (one more right and below), for the line's pixels.
OutlinedText BlankFor(const QFontMetrics& metrics, const QString& text, const QRectF& reach,
                      int margin) {
  const QRectF covered = reach.united(QRectF(0, 0, 1, 1));
  const QRect area(static_cast<int>(std::floor(covered.left())) - margin,
                   static_cast<int>(std::floor(covered.top())) - margin,
                   static_cast<int>(std::ceil(covered.width())) + 2 * margin + 1,
                   static_cast<int>(std::ceil(covered.height())) + 2 * margin + 1);
  OutlinedText drawn;
  drawn.width = metrics.horizontalAdvance(text);
  drawn.origin = area.topLeft();
  drawn.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
  drawn.image.fill(Qt::transparent);
  return drawn;
}

// The outline is the letters' pixels grown by a disc: the pixels a round
// pen reaches, without stroking and filling the glyphs' long curved outline
// path (most of a new line's cost). Smoothed, the letters are filled again
// over it, their edges blended with the outline.
OutlinedText Draw(const QString& text, const QFont& font, QColor fill, QColor outline,
                  int outline_px, bool antialiased) {
  const QFontMetrics metrics(font);
  QPainterPath letters;
  letters.addText(0, metrics.ascent(), font, text);
  OutlinedText drawn = BlankFor(metrics, text, letters.boundingRect(), outline_px + 2);
  QPainter painter(&drawn.image);
  painter.translate(-drawn.origin);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillPath(letters, fill);
  if (outline_px > 0) {
    const int width = drawn.image.width();
    const int height = drawn.image.height();
    std::vector<uint8_t> mask(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(drawn.image.constScanLine(y));
      for (int x = 0; x < width; ++x) mask[static_cast<size_t>(y) * width + x] = qAlpha(row[x]) != 0;
    }
    const std::vector<uint8_t> grown = DilateByDisc(mask, width, height, outline_px);
    const QRgb edge = outline.rgba();
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(drawn.image.scanLine(y));
      const size_t at = static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        if (grown[at + x] != 0 && mask[at + x] == 0) row[x] = edge;
      }
    }
  }
  if (antialiased) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(letters, fill);
  }
  return drawn;
}

}  // namespace

const OutlinedText& OutlinedTextOf(const QString& text, const QFont& font, QColor fill,
                                   QColor outline, int outline_px, bool antialiased) {
  // Most recently drawn first.
  static std::list<KeptLine> kept;
  const QString font_key = font.key();
  for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
    if (entry->outline_px == outline_px && entry->fill == fill.rgb() &&
        entry->outline == outline.rgb() && entry->antialiased == antialiased &&
        entry->text == text && entry->font == font_key) {
      kept.splice(kept.begin(), kept, entry);
      return kept.front().drawn;
    }
  }
  kept.push_front({text, font_key, fill.rgb(), outline.rgb(), outline_px, antialiased,
                   Draw(text, font, fill, outline, outline_px, antialiased)});
  if (kept.size() > kLinesKept) kept.pop_back();
  return kept.front().drawn;
}

}  // namespace ui::qt

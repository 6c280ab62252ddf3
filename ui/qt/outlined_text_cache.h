#pragma once
// A line with its outline drawn once into an image per line, font, width
// and colours, for as long as the line is drawn: a cue is painted many
// times (every repaint, every drag step) but stroked once.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

namespace ui::qt {

struct OutlinedText {
  QImage image;     // transparent but for the outline and the letters
  QPoint origin;    // the image's top-left from the line's top-left
  int width = 0;    // the line's advance, as the font measures it
};

// Stays valid until the next call.
const OutlinedText& OutlinedTextOf(const QString& text, const QFont& font, QColor fill,
                                   QColor outline, int outline_px, bool antialiased);

}  // namespace ui::qt

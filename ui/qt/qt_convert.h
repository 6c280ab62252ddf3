#pragma once
// Value conversions between the component layer and Qt.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <algorithm>
#include <string>

#include "ui/font.h"
#include "ui/geometry.h"

namespace ui::qt {

inline QRect ToQRect(Rect r) { return {r.left, r.top, r.width, r.height}; }
inline Rect FromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
inline QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b); }
inline QString ToQString(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

// The character height in pixels, as the fonts of the Windows build ask for
// it; `antialiased` off draws the crisp letters a colour key needs.
inline QFont ToQFont(const Font& font, bool antialiased = true) {
  QFont q;
  // Windows' own faces are rarely on Linux; without them the widths the
  // panel was laid out for come closest with Liberation Sans (Arial's
  // measures), not with the desktop's default face.
  q.setFamilies({ToQString(font.name), QStringLiteral("Liberation Sans")});
  q.setStyleHint(QFont::SansSerif);
  q.setPixelSize(std::max(1, font.HeightPx() < 0 ? -font.HeightPx() : font.HeightPx()));
  q.setBold(font.bold);
  q.setUnderline(font.underline);
  q.setItalic(font.italic);
  if (!antialiased) q.setStyleStrategy(QFont::NoAntialias);
  return q;
}

}  // namespace ui::qt

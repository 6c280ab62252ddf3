/*
 * Draws the component layer's shapes, text and pictures through a borrowed QPainter. When a
 * see-through colour is set, fills write alpha straight into the target instead of blending;
 * otherwise they are plain opaque fills. Text methods narrow the clip or change pen and font
 * between save and restore, so the painter comes back as it was given.
 */
#include "ui/qt/qt_canvas.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>

#include "ui/alpha_plane.h"
#include "ui/qt/banded_paint.h"
#include "ui/qt/outlined_text_cache.h"
#include "ui/qt/picture_cache.h"
#include "ui/qt/qt_convert.h"

namespace ui::qt {

namespace {

int AlignmentFlags(TextAlign align) {
  switch (align) {
    case TextAlign::kCenter:
      return Qt::AlignHCenter;
    case TextAlign::kRight:
      return Qt::AlignRight;
    case TextAlign::kLeft:
      break;
  }
  return Qt::AlignLeft;
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

void QtCanvas::FillRect(Rect r, Color c) {
  if (see_through_ && c == *see_through_) {
    painter_.save();
    // Source mode replaces the pixels. Blending a transparent colour over them would leave what
    // was there before.
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    FillInBands(painter_, ToQRect(r), Qt::transparent);
    painter_.restore();
    return;
  }
  FillInBands(painter_, ToQRect(r), ToQColor(c));
}

// Without a see-through colour the opacity is ignored and the box is solid. With one, the alpha
// replaces what is in the target, so overlapping boxes do not add up.
void QtCanvas::FillBox(Rect r, Color c, int opacity_percent) {
  if (!see_through_) {
    FillRect(r, c);
    return;
  }
  QColor box = ToQColor(c);
  box.setAlpha(AlphaOfPercent(opacity_percent));
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  FillInBands(painter_, ToQRect(r), box);
  painter_.restore();
}

// Leaves its font and pen set on the painter; the callers save and restore around it.
void QtCanvas::DrawText(const std::string& text, Rect box, const Font& font, Color c, int flags) {
  painter_.setFont(ToQFont(font, antialiased_));
  painter_.setPen(ToQColor(c));
  painter_.drawText(ToQRect(box), flags, ToQString(text));
}

// A painter without clipping paints everywhere, so nothing counts as outside. The clip's bounds
// are rounded outwards, which keeps a line that touches only part of a pixel.
bool QtCanvas::OutsidePaintedArea(Rect clip) const {
  return painter_.hasClipping() &&
         !painter_.clipBoundingRect().toAlignedRect().intersects(ToQRect(clip));
}

void QtCanvas::DrawTextLine(const std::string& line, Rect line_box, Rect clip, const Font& font,
                            Color c, TextAlign align) {
  if (OutsidePaintedArea(clip)) return;
  painter_.save();
  // Intersecting keeps the clip already set, so a partial repaint does not spill over its area.
  painter_.setClipRect(ToQRect(clip), Qt::IntersectClip);
  // "&" stands as it is: Qt only reads mnemonics when asked to.
  DrawText(line, line_box, font, c,
           Qt::TextSingleLine | Qt::TextExpandTabs | Qt::AlignTop | AlignmentFlags(align));
  painter_.restore();
}

void QtCanvas::DrawWrappedText(const std::string& text, Rect box, const Font& font, Color c,
                               TextAlign align) {
  painter_.save();
  DrawText(text, box, font, c, Qt::TextWordWrap | Qt::AlignTop | AlignmentFlags(align));
  painter_.restore();
}

void QtCanvas::DrawBitmap(const Bitmap& bitmap, Point at, Rect clip, std::optional<Color> key) {
  if (bitmap.empty()) return;
  // Only the part inside the clip is drawn, from an image made once.
  const QRect whole(at.x, at.y, bitmap.width(), bitmap.height());
  const QRect shown = whole.intersected(ToQRect(clip));
  if (shown.isEmpty()) return;
  // The target rectangle is moved back into the picture's own coordinates: a picture at 10,20 with
  // a visible part starting at 30,20 is read from 20,0.
  DrawImageInBands(painter_, shown.topLeft(), PictureImage(bitmap, key),
                   shown.translated(-at.x, -at.y));
}

void QtCanvas::DrawLine(Point from, Point to, Color c) {
  const int dx = to.x - from.x;
  const int dy = to.y - from.y;
  if (dx == 0 && dy == 0) return;
  // The end point is left out, as the system's line drawing does; straight
  // and diagonal lines end one pixel short.
  Point end = to;
  // From 0,0 to 10,0 the line ends at 9,0, and from 5,5 to 2,2 it ends at 3,3. Other slopes have
  // no whole-pixel step back along the line, so they keep their end point.
  if (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy)) end = {to.x - Sign(dx), to.y - Sign(dy)};
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setPen(QPen(ToQColor(c), 1));
  painter_.drawLine(from.x, from.y, end.x, end.y);
  painter_.restore();
}

void QtCanvas::DrawOutlinedTextLine(const std::string& line, Rect line_box, Rect clip,
                                    const Font& font, Color fill, Color outline, int outline_px,
                                    TextAlign align) {
  if (OutsidePaintedArea(clip)) return;
  const OutlinedText& drawn = OutlinedTextOf(ToQString(line), ToQFont(font, antialiased_),
                                             ToQColor(fill), ToQColor(outline), outline_px,
                                             antialiased_);
  int x = line_box.left;
  // A text 60 wide in a box of 100 starts 20 in; one 120 wide starts 10 before the box, and the
  // clip decides how much of it shows.
  if (align == TextAlign::kCenter) x += (line_box.width - drawn.width) / 2;
  if (align == TextAlign::kRight) x = line_box.Right() - drawn.width;
  painter_.save();
  painter_.setClipRect(ToQRect(clip), Qt::IntersectClip);
  painter_.drawImage(QPoint(x, line_box.top) + drawn.origin, drawn.image);
  painter_.restore();
}

}  // namespace ui::qt

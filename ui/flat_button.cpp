/*
 * Paints a caption and, unless the button is flat, a raised box behind it. The setters store the
 * new state and invalidate, so it shows at the next paint; text_color and flat are plain fields,
 * and changing them does not ask for a repaint.
 */
#include "ui/flat_button.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/backend.h"
#include "ui/form.h"

namespace ui {

namespace {
constexpr Color kHighlight{255, 255, 255};
constexpr Color kShadow{128, 128, 128};
constexpr Color kDisabledText{128, 128, 128};
}  // namespace

FlatButton::FlatButton(Form& owner, std::string name, Rect bounds, std::string caption)
    : Control(owner, std::move(name), bounds), caption_(std::move(caption)) {}

void FlatButton::SetCaption(std::string caption) {
  // An unchanged caption causes no repaint.
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Invalidate();
}

void FlatButton::SetFont(const Font& font) {
  font_ = font;
  Invalidate();
}

void FlatButton::Paint(Canvas& canvas) const {
  const Rect box = bounds();
  if (box.width <= 0 || box.height <= 0) return;
  if (!flat) {
    const int right = box.Right() - 1;
    const int bottom = box.Bottom() - 1;
    canvas.FillRect(box, colors::kButtonFace);
    canvas.DrawLine({box.left, box.top}, {right, box.top}, kHighlight);
    canvas.DrawLine({box.left, box.top}, {box.left, bottom}, kHighlight);
    canvas.DrawLine({box.left, bottom}, {right + 1, bottom}, kShadow);
    canvas.DrawLine({right, box.top}, {right, bottom}, kShadow);
  }
  // One line, centred both ways; a caption taller than the box starts at its top.
  const int line_height = owner().app().backend().MeasureText("Ag", font_).height;
  // A 25 pixel box and a 13 pixel line leave (25 - 13) / 2 = 6 pixels above.
  const int top = box.top + std::max(0, (box.height - line_height) / 2);
  canvas.DrawTextLine(caption_, {box.left, top, box.width, line_height}, box, font_,
                      enabled() ? text_color : kDisabledText, TextAlign::kCenter);
}

}  // namespace ui

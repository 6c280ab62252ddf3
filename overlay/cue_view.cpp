#include "overlay/cue_view.h"

#include <utility>

#include "ui/backend.h"

namespace telvora {

namespace {

ui::TextAlign ToTextAlign(CueAlignment alignment) {
  switch (alignment) {
    case CueAlignment::kLeft:
      return ui::TextAlign::kLeft;
    case CueAlignment::kRight:
      return ui::TextAlign::kRight;
    case CueAlignment::kCentre:
      break;
  }
  return ui::TextAlign::kCenter;
}

ui::Rect Moved(ui::Rect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.width, r.height}; }

}  // namespace

CueView::CueView(ui::Form& owner, std::string name, ui::Rect bounds, ui::Color key)
    : ui::Control(owner, std::move(name), bounds), key_(key) {}

void CueView::SetCue(const CueStyle& style, CueLayout layout) {
  style_ = style;
  layout_ = std::move(layout);
  Invalidate();
}

void CueView::Paint(ui::Canvas& canvas) const {
  const ui::Rect area = bounds();
  const int dx = area.left;
  const int dy = area.top;
  if (layout_.box) {
    canvas.FillBox(Moved(*layout_.box, dx, dy), OffKey(style_.box_color, key_),
                   style_.box_opacity_percent);
  }
  const ui::Font font = CueFont(style_);
  const ui::TextAlign align = ToTextAlign(style_.alignment);
  const int outline = style_.outline_width_px;
  if (const int shadow = style_.shadow_offset_px; shadow > 0) {
    const ui::Color color = OffKey(style_.shadow_color, key_);
    for (const CueLine& line : layout_.lines) {
      canvas.DrawOutlinedTextLine(line.text, Moved(line.box, dx + shadow, dy + shadow), area, font,
                                  color, color, outline, align);
    }
  }
  const ui::Color letters = OffKey(style_.letter_color, key_);
  const ui::Color outline_color = OffKey(style_.outline_color, key_);
  for (const CueLine& line : layout_.lines) {
    canvas.DrawOutlinedTextLine(line.text, Moved(line.box, dx, dy), area, font, letters,
                                outline_color, outline, align);
  }
}

}  // namespace telvora

/*
 * Paints a styled cue from a layout worked out beforehand; nothing here measures or wraps text.
 * SetCue stores the style and layout and asks for a repaint, and Paint works from back to front:
 * the box, the shadows of all lines, then outlines and letters line by line. A line without pieces
 * is drawn whole in the style's font, one with pieces stretch by stretch in each piece's own font.
 * Colours pass through OffKey first, to keep them off the key colour.
 */
#include "overlay/cue_view.h"

#include <algorithm>
#include <utility>

#include "ui/backend.h"
#include "ui/form.h"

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

// Where a piece's letters go: its own stretch of the line, left-aligned.
ui::Rect PieceBox(const CueLine& line, const CuePiece& piece, int dx, int dy) {
  return {line.letters.left + piece.left + dx, line.letters.top + dy, piece.width,
          line.letters.height};
}

// An underline under a piece, a little below the letters' baseline, grown
// by `grow` on every side (for its outline).
ui::Rect Underline(const CueLine& line, const CuePiece& piece, int dx, int dy, int grow) {
  const int height = line.letters.height;
  const int thickness = std::max(1, height / 16);
  const ui::Rect box = PieceBox(line, piece, dx, dy);
  // For letters 32 px high and a grow of 2, the bare bar is 2 px thick and starts 28 px down, so
  // the grown one starts at 26 and is 6 px high.
  return {box.left - grow, box.top + height * 88 / 100 - grow, box.width + 2 * grow,
          thickness + 2 * grow};
}

}  // namespace

CueView::CueView(ui::Form& owner, std::string name, ui::Rect bounds, ui::Color key)
    : ui::Control(owner, std::move(name), bounds), key_(key) {}

// The layout must have been made with this same style: Paint takes the font, alignment and outline
// from the style but the positions from the layout.
void CueView::SetCue(const CueStyle& style, CueLayout layout) {
  style_ = style;
  layout_ = std::move(layout);
  Invalidate();
}

void CueView::Paint(ui::Canvas& canvas) const {
  const ui::Rect area = bounds();
  // The layout counts from the control's own corner, so everything is shifted by the control's
  // position before it is drawn.
  const int dx = area.left;
  const int dy = area.top;
  if (layout_.box) {
    canvas.FillBox(Moved(*layout_.box, dx, dy), OffKey(style_.box_color, key_),
                   style_.box_opacity_percent);
  }
  const ui::Font font = CueFont(style_, owner().dpi());
  const ui::TextAlign align = ToTextAlign(style_.alignment);
  const int outline = style_.outline_width_px;
  // A pass of its own over all lines, so a line's shadow never covers letters already drawn. The
  // outline takes the shadow's colour too, which makes the shadow as wide as the outlined letters.
  if (const int shadow = style_.shadow_offset_px; shadow > 0) {
    const ui::Color color = OffKey(style_.shadow_color, key_);
    for (const CueLine& line : layout_.lines) {
      if (line.pieces.empty()) {
        canvas.DrawOutlinedTextLine(line.text, Moved(line.box, dx + shadow, dy + shadow), area,
                                    font, color, color, outline, align);
      }
      for (const CuePiece& piece : line.pieces) {
        canvas.DrawOutlinedTextLine(piece.text, PieceBox(line, piece, dx + shadow, dy + shadow),
                                    area, piece.font, color, color, outline, ui::TextAlign::kLeft);
        if (piece.underline) {
          canvas.FillRect(Underline(line, piece, dx + shadow, dy + shadow, outline), color);
        }
      }
    }
  }
  const ui::Color letters = OffKey(style_.letter_color, key_);
  const ui::Color outline_color = OffKey(style_.outline_color, key_);
  for (const CueLine& line : layout_.lines) {
    if (line.pieces.empty()) {
      canvas.DrawOutlinedTextLine(line.text, Moved(line.box, dx, dy), area, font, letters,
                                  outline_color, outline, align);
      continue;
    }
    // Every piece's outline first, then every piece's letters over them: a
    // piece's outline never covers its neighbour's letters.
    const auto colour_of = [&](const CuePiece& piece) {
      return piece.color ? OffKey(*piece.color, key_) : letters;
    };
    for (const CuePiece& piece : line.pieces) {
      canvas.DrawOutlinedTextLine(piece.text, PieceBox(line, piece, dx, dy), area, piece.font,
                                  colour_of(piece), outline_color, outline, ui::TextAlign::kLeft);
    }
    for (const CuePiece& piece : line.pieces) {
      if (piece.underline && outline > 0) {
        canvas.FillRect(Underline(line, piece, dx, dy, outline), outline_color);
      }
    }
    for (const CuePiece& piece : line.pieces) {
      // Without an outline the first pass already drew the bare letters, so only the underline is
      // left to do.
      if (outline > 0) {
        canvas.DrawOutlinedTextLine(piece.text, PieceBox(line, piece, dx, dy), area, piece.font,
                                    colour_of(piece), outline_color, 0, ui::TextAlign::kLeft);
      }
      if (piece.underline) canvas.FillRect(Underline(line, piece, dx, dy, 0), colour_of(piece));
    }
  }
}

}  // namespace telvora

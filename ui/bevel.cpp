/*
 * Draws a frame of four lines along the edges of the control's bounds, light at the top and left
 * when raised and dark there when lowered; empty bounds draw nothing.
 */
#include "ui/bevel.h"

#include "ui/backend.h"

namespace ui {

namespace {
constexpr Color kHighlight{255, 255, 255};
constexpr Color kShadow{128, 128, 128};
}  // namespace

void Bevel::Paint(Canvas& canvas) const {
  const Rect r = bounds();
  if (r.width <= 0 || r.height <= 0) return;
  const Color top_left = style_ == Style::kRaised ? kHighlight : kShadow;
  const Color bottom_right = style_ == Style::kRaised ? kShadow : kHighlight;
  const int right = r.Right() - 1;
  const int bottom = r.Bottom() - 1;
  canvas.DrawLine({r.left, r.top}, {right, r.top}, top_left);
  canvas.DrawLine({r.left, r.top}, {r.left, bottom}, top_left);
  // With left 0 and width 10, right is 9 and this line goes to x = 10, so that it covers the
  // corner.
  canvas.DrawLine({r.left, bottom}, {right + 1, bottom}, bottom_right);
  canvas.DrawLine({right, r.top}, {right, bottom}, bottom_right);
}

}  // namespace ui

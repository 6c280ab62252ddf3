/*
 * Compares the form with each window in turn and stops at the first that counts; the comparisons
 * are strict, so rectangles that merely touch do not overlap.
 */
#include "ui/qt/stacking_decision.h"

namespace ui::qt {

namespace {
bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}
}  // namespace

bool CoveredByOtherProgram(const Rect& form, const std::vector<WindowAbove>& above) {
  for (const WindowAbove& window : above) {
    if (window.shown && !window.bypasses_manager && !window.ours && Overlap(form, window.bounds)) {
      return true;
    }
  }
  return false;
}

}  // namespace ui::qt

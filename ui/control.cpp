/*
 * Ties a control to its form: it registers on construction, unregisters on destruction and tells
 * the form which area to redraw when it moves or is shown or hidden. The form must outlive the
 * control, whose destructor still calls it.
 */
#include "ui/control.h"

#include "ui/form.h"

namespace ui {

Control::Control(Form& owner, std::string name, Rect bounds)
    : owner_(owner), name_(std::move(name)), bounds_(bounds) {
  owner_.AddControl(*this);
}

Control::~Control() { owner_.RemoveControl(*this); }

void Control::SetBounds(Rect bounds) {
  if (bounds == bounds_) return;
  const Rect old = bounds_;
  bounds_ = bounds;
  if (visible_ && !windowed()) {
    // The old area needs redrawing too, or the control's former image would stay behind.
    owner_.Invalidate(old);
    owner_.Invalidate(bounds_);
  }
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Hiding must also invalidate, so that what lies beneath is drawn again; visible_ is therefore
  // not tested here.
  if (!windowed()) owner_.Invalidate(bounds_);
}

void Control::SetEnabled(bool enabled) { enabled_ = enabled; }

void Control::Invalidate() {
  if (visible_ && !windowed()) owner_.Invalidate(bounds_);
}

void Control::Repaint() {
  if (windowed()) return;
  owner_.Invalidate(bounds_);
  owner_.UpdateNow(bounds_);
}

}  // namespace ui

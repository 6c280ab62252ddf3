/*
 * Keeps the range and position in the component and passes each change on to a native peer made in
 * the constructor.
 */
#include "ui/progress_bar.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/form.h"

namespace ui {

ProgressBar::ProgressBar(Form& owner, std::string name, Rect bounds, int max)
    : Control(owner, std::move(name), bounds), max_(max) {
  // The base's version by name: this class's own SetEnabled would use peer_, which is still null
  // here.
  Control::SetEnabled(false);
  peer_ = owner.app().backend().CreateControlPeer(*this);
  peer_->SetBounds(bounds);
  peer_->SetRange(min_, max_);
  peer_->SetPosition(position_);
  peer_->SetEnabled(false);
  peer_->SetVisible(visible());
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::SetMax(int max) {
  max_ = std::max(max, min_);
  // A smaller range pulls the position down with it: 80 under a new maximum of 50 becomes 50.
  position_ = std::clamp(position_, min_, max_);
  peer_->SetRange(min_, max_);
  peer_->SetPosition(position_);
}

void ProgressBar::SetPosition(int position) {
  position_ = std::clamp(position, min_, max_);
  peer_->SetPosition(position_);
}

void ProgressBar::SetBounds(Rect bounds) {
  Control::SetBounds(bounds);
  peer_->SetBounds(bounds);
}

void ProgressBar::SetVisible(bool visible) {
  Control::SetVisible(visible);
  peer_->SetVisible(visible);
}

void ProgressBar::SetEnabled(bool enabled) {
  Control::SetEnabled(enabled);
  peer_->SetEnabled(enabled);
}

}  // namespace ui

/*
 * Holds the values of hidden controls and tells listeners through optional callbacks, which run
 * synchronously inside the call that made the change.
 */
#include "ui/state_holders.h"

#include <algorithm>

namespace ui {

CommandButton::CommandButton(Form& owner, std::string name, Rect bounds, std::string caption_text,
                             bool enabled)
    : Control(owner, std::move(name), bounds), caption(std::move(caption_text)) {
  SetEnabled(enabled);
}

void CommandButton::Click() {
  if (OnClickAction) OnClickAction();
}

TextField::TextField(Form& owner, std::string name, Rect bounds, std::string text)
    : Control(owner, std::move(name), bounds), text_(std::move(text)) {}

void TextField::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  // Runs after the text is stored, so a handler reads the new value.
  if (OnChange) OnChange();
}

TrackBar::TrackBar(Form& owner, std::string name, Rect bounds, int min, int max, int position)
    : Control(owner, std::move(name), bounds), min_(min), max_(max),
      position_(std::clamp(position, min, max)) {}

void TrackBar::SetPosition(int position) {
  const int clamped = std::clamp(position, min_, max_);
  // Compared after clamping: at position 100 of 0 to 100, asking for 150 changes nothing and
  // OnChange stays quiet.
  if (clamped == position_) return;
  position_ = clamped;
  if (OnChange) OnChange();
}

}  // namespace ui

/*
 * Fans each display or transport call out to whoever is registered for it. The class implements
 * both interfaces itself, so a caller can talk to it as if it were a single view. Two separate
 * pointer lists hold the receivers, neither owning them, and arguments are passed on unchanged. No
 * call is remembered, so a view added later gets only what is sent after that. With an empty list
 * a call does nothing.
 */
#include "playback/views.h"

#include <algorithm>

namespace telvora {

// Identity is the address: adding the same display again keeps its first place in the order, where
// a second entry would make it receive each call twice.
void Views::AddCueDisplay(CueDisplay& display) {
  if (std::find(cue_displays_.begin(), cue_displays_.end(), &display) == cue_displays_.end()) {
    cue_displays_.push_back(&display);
  }
}

// Erasing by value makes removal of a display that was never added harmless.
void Views::RemoveCueDisplay(CueDisplay& display) { std::erase(cue_displays_, &display); }

void Views::AddTransportView(TransportView& view) {
  if (std::find(transport_views_.begin(), transport_views_.end(), &view) ==
      transport_views_.end()) {
    transport_views_.push_back(&view);
  }
}

// Touches the transport list only; an object registered as both kinds has to leave both lists.
void Views::RemoveTransportView(TransportView& view) { std::erase(transport_views_, &view); }

void Views::ShowCue(const std::string& text) {
  // The loop walks the live list, so a display must not add or remove displays from inside the
  // call: that could invalidate the iteration.
  for (CueDisplay* display : cue_displays_) display->ShowCue(text);
}
void Views::BlankCue() {
  for (CueDisplay* display : cue_displays_) display->BlankCue();
}
void Views::HideCue() {
  for (CueDisplay* display : cue_displays_) display->HideCue();
}
void Views::ShowIdleBanner() {
  for (CueDisplay* display : cue_displays_) display->ShowIdleBanner();
}
void Views::RevealCueDisplay() {
  for (CueDisplay* display : cue_displays_) display->RevealCueDisplay();
}

void Views::ShowSecondCue(const std::string& text) {
  for (CueDisplay* display : cue_displays_) display->ShowSecondCue(text);
}
void Views::HideSecondCue() {
  for (CueDisplay* display : cue_displays_) display->HideSecondCue();
}
void Views::ShowStyledCue(const std::string& text, const CueStyling& styling) {
  for (CueDisplay* display : cue_displays_) display->ShowStyledCue(text, styling);
}
void Views::ShowStyledSecondCue(const std::string& text, const CueStyling& styling) {
  for (CueDisplay* display : cue_displays_) display->ShowStyledSecondCue(text, styling);
}

void Views::ShowScript(const std::string& file_name, int line_count) {
  // Cue displays never see this or the calls below, which go through the transport list alone.
  for (TransportView* view : transport_views_) view->ShowScript(file_name, line_count);
}
void Views::ShowSeekRange(int max, bool enabled) {
  for (TransportView* view : transport_views_) view->ShowSeekRange(max, enabled);
}
void Views::ShowPosition(int next_cue) {
  for (TransportView* view : transport_views_) view->ShowPosition(next_cue);
}
void Views::ShowFrameRate(const std::string& text) {
  for (TransportView* view : transport_views_) view->ShowFrameRate(text);
}
void Views::ShowHold(const std::string& text) {
  for (TransportView* view : transport_views_) view->ShowHold(text);
}
void Views::ShowDelay(const std::string& text) {
  for (TransportView* view : transport_views_) view->ShowDelay(text);
}
void Views::ShowSpeed(int speed) {
  for (TransportView* view : transport_views_) view->ShowSpeed(speed);
}
void Views::ShowPlayPressed(bool pressed) {
  for (TransportView* view : transport_views_) view->ShowPlayPressed(pressed);
}
void Views::ShowPausePressed(bool pressed) {
  for (TransportView* view : transport_views_) view->ShowPausePressed(pressed);
}

}  // namespace telvora

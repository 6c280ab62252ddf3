// The playback settings: frame rate, delay, hold and speed, and their
// read-outs.
#include <algorithm>

#include "base/convert.h"
#include "playback/playback.h"

namespace telvora {

char Playback::Separator() const { return host_.DecimalSeparator(); }

long double Playback::FramesPerSecond() const {
  return base::StrToFloat(frame_rate_text_, Separator());
}

void Playback::SetFrameRateText(std::string text) {
  if (text == frame_rate_text_) return;
  frame_rate_text_ = std::move(text);
  view_.ShowFrameRate(base::FormatFixed2(FramesPerSecond(), Separator()));
  Retime();
}

void Playback::SetHoldText(std::string text) {
  const bool changed = text != hold_text_;
  hold_text_ = std::move(text);
  if (changed) view_.ShowHold(hold_text_);
  Retime();
}

void Playback::SetDelayText(std::string text) {
  const bool changed = text != delay_text_;
  delay_text_ = std::move(text);
  if (changed) view_.ShowDelay(delay_text_);
  Retime();
}

void Playback::SetSpeed(int speed) {
  const int clamped = std::clamp(speed, kMinSpeed, kMaxSpeed);
  if (clamped == speed_) return;
  speed_ = clamped;
  view_.ShowSpeed(speed_);
  Retime();
}

void Playback::StepFrameRate(double step) {
  const double next = static_cast<double>(FramesPerSecond()) + step;
  // The rate never reaches zero or below: every cue time would divide by it.
  if (!(next > 0.0)) return;
  SetFrameRateText(base::FloatToStrGeneral(next, Separator()));
}

void Playback::FrameRateUp() { StepFrameRate(kFrameRateStep); }
void Playback::FrameRateDown() { StepFrameRate(-kFrameRateStep); }

// Hold and delay step by one tenth of a second, never below 0 and never
// past what the field can hold.
void Playback::StepTenths(std::string& text, int step,
                          void (TransportView::*show)(const std::string&)) {
  const int32_t value = base::StrToInt(text);
  int64_t next = int64_t{value} + step;
  if (step < 0 && value <= 0) next = value;
  if (next > INT32_MAX) next = value;
  text = base::IntToStr(next);
  (view_.*show)(text);
  Retime();
}

// While following, the delay arrows move the cues by the offset instead: up
// shows them later, as a longer delay would.
void Playback::DelayUp() {
  if (active_script() == Active::kSecond) return StepSecondOffset(-kOffsetStepMs);
  if (following_) return StepOffset(-kOffsetStepMs);
  StepTenths(delay_text_, +1, &TransportView::ShowDelay);
}
void Playback::DelayDown() {
  if (active_script() == Active::kSecond) return StepSecondOffset(+kOffsetStepMs);
  if (following_) return StepOffset(+kOffsetStepMs);
  StepTenths(delay_text_, -1, &TransportView::ShowDelay);
}

void Playback::StepOffset(int64_t step_ms) {
  SyncAdjustment adjustment = sync_adjustment();
  adjustment.offset_ms += step_ms;
  SetSyncAdjustment(adjustment);
}
void Playback::HoldUp() { StepTenths(hold_text_, +1, &TransportView::ShowHold); }
void Playback::HoldDown() { StepTenths(hold_text_, -1, &TransportView::ShowHold); }

void Playback::SpeedUp() { SetSpeed(speed_ + 1); }
void Playback::SpeedDown() { SetSpeed(speed_ - 1); }

}  // namespace telvora

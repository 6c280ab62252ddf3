// The playback settings: frame rate (with press-and-hold repeat), delay,
// hold, speed and the overlay's font size, and their read-outs.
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
  hold_text_ = std::move(text);
  Retime();
}

void Playback::SetDelayText(std::string text) {
  delay_text_ = std::move(text);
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

void Playback::RepeatFrameRate() {
  if (repeat_ == Repeat::kUp) FrameRateUp();
  if (repeat_ == Repeat::kDown) FrameRateDown();
  repeat_alarm_->ArmAt(repeat_alarm_->due_ms() + kRepeatIntervalMs);
}

void Playback::PressFrameRateUp() {
  view_.ShowPressed(PressedPicture::kFrameRateUp, true);
  FrameRateUp();
  repeat_ = Repeat::kUp;
  repeat_alarm_->ArmAt(host_.NowMs() + kRepeatDelayMs);
}

void Playback::PressFrameRateDown() {
  view_.ShowPressed(PressedPicture::kFrameRateDown, true);
  FrameRateDown();
  repeat_ = Repeat::kDown;
  repeat_alarm_->ArmAt(host_.NowMs() + kRepeatDelayMs);
}

void Playback::ReleaseFrameRate() {
  view_.ShowPressed(PressedPicture::kFrameRateUp, false);
  view_.ShowPressed(PressedPicture::kFrameRateDown, false);
  repeat_alarm_->Cancel();
  repeat_ = Repeat::kNone;
}

// Hold and delay step by one tenth of a second, never below 0 and never
// past what the field can hold.
void Playback::StepTenths(std::string& text, int step,
                          void (PlaybackView::*show)(const std::string&)) {
  const int32_t value = base::StrToInt(text);
  int64_t next = int64_t{value} + step;
  if (step < 0 && value <= 0) next = value;
  if (next > INT32_MAX) next = value;
  text = base::IntToStr(next);
  (view_.*show)(text);
  Retime();
}

void Playback::DelayUp() { StepTenths(delay_text_, +1, &PlaybackView::ShowDelay); }
void Playback::DelayDown() { StepTenths(delay_text_, -1, &PlaybackView::ShowDelay); }
void Playback::HoldUp() { StepTenths(hold_text_, +1, &PlaybackView::ShowHold); }
void Playback::HoldDown() { StepTenths(hold_text_, -1, &PlaybackView::ShowHold); }

void Playback::SpeedUp() { SetSpeed(speed_ + 1); }
void Playback::SpeedDown() { SetSpeed(speed_ - 1); }

void Playback::StepFontSize(int step) {
  // A size below 1 point would draw nothing at all.
  if (font_size_ + step < 1) return;
  font_size_ += step;
  view_.ShowFontSize(font_size_);
}

void Playback::FontUp() { StepFontSize(+1); }
void Playback::FontDown() { StepFontSize(-1); }

}  // namespace telvora

// The playback settings: frame rate (with press-and-hold repeat), delay,
// hold, speed and the overlay's font size, and their read-outs.
#include "playback/playback.h"
#include "ui/application.h"
#include "base/convert.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/state_holders.h"
#include "ui/timer.h"

namespace telvora {

namespace {

constexpr double kFrameRateStep = 0.05;
constexpr uint32_t kRepeatDelayMs = 1000;
constexpr uint32_t kRepeatIntervalMs = 50;
constexpr int kRepeatUp = 1;
constexpr int kRepeatDown = 2;

}  // namespace

void Playback::StepFramesPerSecond(double step) {
  const double next = static_cast<double>(FramesPerSecond()) + step;
  // The rate never reaches zero or below: every cue time would divide by it.
  if (!(next > 0.0)) return;
  c_.FPS.SetText(base::FloatToStrGeneral(next, Separator()));
}

void Playback::SpeedUpClick() { StepFramesPerSecond(kFrameRateStep); }
void Playback::SpeedDownClick() { StepFramesPerSecond(-kFrameRateStep); }

void Playback::FPSChange() { c_.FPSLbL.SetText(base::FormatFixed2(FramesPerSecond(), Separator())); }

void Playback::Timer3Timer() {
  if (c_.Timer3.tag == kRepeatUp) SpeedUpClick();
  if (c_.Timer3.tag == kRepeatDown) SpeedDownClick();
  c_.Timer3.SetInterval(kRepeatIntervalMs);
}

void Playback::FPSUpMouseDown() {
  c_.FPSUp1.Show();
  c_.SpeedUp.Click();
  c_.Timer3.tag = kRepeatUp;
  c_.Timer3.SetEnabled(true);
}

void Playback::FPSDownMouseDown() {
  c_.FPSDw1.Show();
  c_.SpeedDown.Click();
  c_.Timer3.tag = kRepeatDown;
  c_.Timer3.SetEnabled(true);
}

void Playback::FPSArrowMouseUp() {
  c_.FPSUp1.Hide();
  c_.FPSDw1.Hide();
  c_.Timer3.SetInterval(kRepeatDelayMs);
  c_.Timer3.SetEnabled(false);
  c_.Timer3.tag = 0;
}

void Playback::StepField(ui::TextField& field, ui::Label& readout, int step) {
  const int32_t value = base::StrToInt(field.text());
  int64_t next = int64_t{value} + step;
  if (step < 0 && value <= 0) next = value;  // never stepped below 0
  if (next > INT32_MAX) next = value;
  field.SetText(base::IntToStr(next));
  readout.SetText(field.text());
}

void Playback::DelayUpMouseDown() { StepField(c_.Offset, c_.Label12, +1); }
void Playback::DelayDownMouseDown() { StepField(c_.Offset, c_.Label12, -1); }
void Playback::HoldUpMouseDown() { StepField(c_.Mantener, c_.Label11, +1); }
void Playback::HoldDownMouseDown() { StepField(c_.Mantener, c_.Label11, -1); }

void Playback::AcelUpMouseDown() { c_.Accel1.SetPosition(c_.Accel1.position() + 1); }
void Playback::AcelDownMouseDown() { c_.Accel1.SetPosition(c_.Accel1.position() - 1); }
void Playback::Accel1Change() { c_.AcelLbl.SetText("Speed: " + base::IntToStr(c_.Accel1.position())); }

void Playback::StepFontSize(int step) {
  ui::Font font = c_.Label2.font();
  // A size below 1 point would draw nothing at all.
  if (font.size_pt + step < 1) return;
  font.size_pt += step;
  c_.Label2.SetFont(font);
  c_.Label1.SetFont(c_.Label2.font());
  c_.Label3.SetFont(c_.Label2.font());
  c_.Label13.SetText(base::IntToStr(font.size_pt));
}

void Playback::FontUpMouseDown() { StepFontSize(+1); }
void Playback::FontDownMouseDown() { StepFontSize(-1); }

void Playback::Connect() {
  c_.Timer1.OnTimer = [this] { Timer1Timer(); };
  c_.Timer2.OnTimer = [this] { Timer2Timer(); };
  c_.Timer3.OnTimer = [this] { Timer3Timer(); };
  c_.Button1.OnClickAction = [this] { Button1Click(); };
  c_.SpeedButton1.OnClickAction = [this] { SpeedButton1Click(); };
  c_.SpeedButton2.OnClickAction = [this] { SpeedButton2Click(); };
  c_.SpeedButton3.OnClickAction = [this] { SpeedButton3Click(); };
  c_.SpeedButton4.OnClickAction = [this] { SpeedButton4Click(); };
  c_.SpeedButton5.OnClickAction = [this] { SpeedButton5Click(); };
  c_.SpeedButton8.OnClickAction = [this] { SpeedButton8Click(); };
  c_.SpeedUp.OnClickAction = [this] { SpeedUpClick(); };
  c_.SpeedDown.OnClickAction = [this] { SpeedDownClick(); };
  c_.FPS.OnChange = [this] { FPSChange(); };
  c_.Accel1.OnChange = [this] { Accel1Change(); };
  c_.ProgressBar1.OnMouseDown = [this](ui::MouseButton, ui::Point) { ProgressBar1MouseDown(); };
  c_.ProgressBar1.OnMouseMove = [this](ui::Point at) { ProgressBar1MouseMove(at); };
  c_.ProgressBar1.OnMouseUp = [this](ui::MouseButton, ui::Point) { ProgressBar1MouseUp(); };
}

}  // namespace telvora

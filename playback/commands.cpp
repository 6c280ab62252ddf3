// The transport commands and the seek bar. The enabled flags of the hidden
// buttons are the playback state; these actions run whatever the flags say,
// and callers that must respect a flag check it first.
#include <algorithm>
#include <cstdint>

#include "playback/idle_banner.h"
#include "playback/playback.h"
#include "ui/application.h"
#include "base/convert.h"
#include "base/failure.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/open_dialog.h"
#include "ui/progress_bar.h"
#include "ui/state_holders.h"
#include "ui/timer.h"

namespace telvora {

namespace {

// The name shown for a path: everything after its last folder separator.
std::string FileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

void Invert(ui::CommandButton& button) { button.SetEnabled(!button.enabled()); }
void Invert(ui::Timer& timer) { timer.SetEnabled(!timer.enabled()); }

}  // namespace

Playback::Playback(const PlaybackControls& controls) : c_(controls) {}

void Playback::Button1Click() {
  c_.Memo1.Clear();
  c_.OpenDialog1.filter = "Archivos de subtitulos|*.sub";
  if (!c_.OpenDialog1.Execute()) {
    // Cancelled: bring back the script that emptying the store removed.
    ReloadHeldScript();
    return;
  }
  const std::string path = c_.OpenDialog1.file_name;
  try {
    c_.Memo1.LoadScript(c_.app.backend(), path);
  } catch (const base::Failure&) {
    // The user keeps the script they had; the report names the file that
    // failed.
    try {
      ReloadHeldScript();
    } catch (const base::Failure&) {
      // Nothing is held now, as the read-outs say; one report is enough.
    }
    throw;
  }
  c_.Edit1.SetText(path);
  NextCue = 0;
  ShowHeldScript();
  c_.Timer1.SetEnabled(false);
  c_.Timer2.SetEnabled(false);
}

void Playback::ReloadHeldScript() {
  const std::string path = c_.Edit1.text();
  if (path.empty()) {
    ShowHeldScript();
    return;
  }
  try {
    c_.Memo1.LoadScript(c_.app.backend(), path);
  } catch (const base::Failure&) {
    c_.Memo1.Clear();
    c_.Edit1.SetText({});
    ShowHeldScript();
    throw;
  }
  ShowHeldScript();
}

void Playback::ShowHeldScript() {
  const bool held = !c_.Edit1.text().empty();
  const int count = c_.Memo1.LineCount();
  c_.archivo.SetText(FileNameOf(c_.Edit1.text()));
  c_.SubTotales.SetText(base::IntToStr(count));
  // The file may have shrunk since it was first read: the next line stays
  // within the script (its end is a valid seek position).
  NextCue = std::clamp(NextCue, 0, count);
  c_.ProgressBar1.SetMax(count);
  c_.ProgressBar1.SetPosition(NextCue);
  c_.SubActualLbL.SetText(base::IntToStr(NextCue));
  c_.SpeedButton1.SetEnabled(held);
  c_.SpeedButton2.SetEnabled(held);
  // With nothing to play the bar takes no seeks, as before the first Open:
  // its release would otherwise start the cue timer while stopped.
  c_.ProgressBar1.SetEnabled(held);
}

void Playback::SpeedButton1Click() {
  c_.overlay.Show();
  c_.Button1.SetEnabled(false);
  c_.SpeedButton1.SetEnabled(true);
  c_.SpeedButton3.SetEnabled(true);
  c_.SpeedButton4.SetEnabled(true);
  c_.SpeedButton5.SetEnabled(true);
  c_.SpeedButton8.SetEnabled(true);
  c_.Button1.SetEnabled(false);
  c_.SubtituloLbL.Show();
  SetOverlayVisible(true);
  c_.SpeedButton1.SetEnabled(false);
  // Last: with no line that can be played it stops again and reports.
  ArmFirstCue();
}

void Playback::SpeedButton2Click() {
  c_.Button1.SetEnabled(true);
  c_.Timer1.SetEnabled(false);
  c_.Timer2.SetEnabled(false);
  // The last cue's mark must not outlive this run: a later Pause with no
  // cue up would otherwise let the hide timer stop that run.
  c_.Timer2.tag = 0;
  scanning_ = false;  // a search for the next cue ends with the run
  NextCue = 0;
  c_.SubtituloLbL.SetText(kIdleBanner);
  SetOverlayText(kIdleBanner);
  c_.SubtituloLbL.Show();
  SetOverlayVisible(true);
  c_.ProgressBar1.SetPosition(0);
  c_.SubActualLbL.SetText("0");
  c_.SpeedButton1.SetEnabled(true);
  c_.SpeedButton3.SetEnabled(false);
  c_.SpeedButton4.SetEnabled(false);
  c_.SpeedButton5.SetEnabled(false);
  c_.SpeedButton8.SetEnabled(false);
  c_.Button1.SetEnabled(true);
}

void Playback::SpeedButton3Click() {
  Invert(c_.SpeedButton1);
  Invert(c_.SpeedButton2);
  Invert(c_.SpeedButton4);
  Invert(c_.SpeedButton5);
  Invert(c_.SpeedButton8);
  Invert(c_.Timer1);
  Invert(c_.Timer2);
}

void Playback::SpeedButton4Click() { c_.Timer1.SetInterval(1); }

void Playback::SpeedButton5Click() {
  if (NextCue < 2) return;
  NextCue -= 2;
  StepBackTo();
}

void Playback::SpeedButton8Click() {
  if (NextCue <= 0) return;
  NextCue -= 1;
  StepBackTo();
}

void Playback::StepBackTo() {
  c_.Timer1.SetInterval(1);
  c_.Timer2.SetEnabled(false);
  // After the last cue the cue timer is off while the hide timer ends the
  // run; stepping back from there must show the line, not leave the panel
  // playing with nothing to come. Paused (Play enabled), it waits.
  if (!c_.SpeedButton1.enabled()) c_.Timer1.SetEnabled(true);
}

void Playback::ProgressBar1MouseDown() { SeekDragging = true; }

void Playback::ProgressBar1MouseMove(ui::Point at) {
  if (!SeekDragging) return;
  const int width = c_.ProgressBar1.bounds().width;
  if (width <= 0) return;
  const long double product = static_cast<long double>(int64_t{at.x} * c_.ProgressBar1.max());
  c_.ProgressBar1.SetPosition(static_cast<int>(std::clamp<int64_t>(
      base::RoundHalfEven(product / width), INT32_MIN, INT32_MAX)));
  NextCue = c_.ProgressBar1.position();
  c_.SubActualLbL.SetText(base::IntToStr(NextCue));
  c_.Timer1.SetEnabled(false);
  c_.Timer2.SetEnabled(false);
}

void Playback::ProgressBar1MouseUp() {
  SeekDragging = false;
  if (c_.SpeedButton1.enabled()) return;  // stopped or paused
  c_.Timer1.SetInterval(1);
  c_.Timer1.SetEnabled(true);
}

}  // namespace telvora

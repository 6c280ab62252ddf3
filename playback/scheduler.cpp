// The cue scheduler: when each cue shows and when it is hidden.
//
// A line that cannot be played where it stands (a blank line, a bad field,
// a gap or a time that does not fit a timer) is skipped: each run of such
// lines is reported once, the cues after it keep their own timing, and a run
// at the end still lets playback end by itself. Skipping a very long run is
// spread over several ticks of the cue timer. Intervals that work out to
// zero or less fire at the earliest tick instead of never.
#include "playback/cue.h"
#include "playback/playback.h"
#include "ui/application.h"
#include "base/convert.h"
#include "base/failure.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/state_holders.h"
#include "ui/timer.h"

namespace telvora {

char Playback::Separator() const { return c_.app.DecimalSeparator(); }

long double Playback::FramesPerSecond() const { return base::StrToFloat(c_.FPS.text(), Separator()); }

CueTiming Playback::Timing() const {
  return CueTiming(c_.FPS.text(), Separator(), c_.Mantener.text(), c_.Offset.text(),
                   c_.Accel1.position());
}

std::vector<SkippedRun> Playback::RunsSkippedFromStart() const {
  return telvora::RunsSkippedFromStart(c_.Memo1, Timing());
}

void Playback::SetOverlayText(const std::string& text) {
  c_.Label1.SetText(text);
  c_.Label2.SetText(text);
  c_.Label3.SetText(text);
}

void Playback::SetOverlayVisible(bool visible) {
  c_.Label1.SetVisible(visible);
  c_.Label2.SetVisible(visible);
  c_.Label3.SetVisible(visible);
}

void Playback::ArmFirstCue() {
  scanning_ = false;
  if (NextCue != 0) {
    // Resuming after a seek, a pause or a step: show the cue at NextCue now.
    c_.Timer1.SetInterval(1);
    c_.Timer1.SetEnabled(true);
    return;
  }
  StartScan(TimedFrom::kPlay, 0, 0);
}

void Playback::StartScan(TimedFrom from, int32_t from_start, int next) {
  scan_ = LineScan(from, from_start, next);
  scan_elapsed_ms_ = 0;
  StepScan();
}

// One tick's share of the search for the next cue, then the timers set for
// what it found. The first line of a skipped run is reported once, as soon
// as it is met.
void Playback::StepScan() {
  switch (ContinueScan(c_.Memo1, Timing(), scan_, kLinesTriedPerTick)) {
    case ScanResult::kUnfinished:
      scanning_ = true;
      scan_next_cue_ = NextCue;
      c_.Timer1.SetInterval(1);
      c_.Timer1.SetEnabled(true);
      break;
    case ScanResult::kFound:
      // The time spent searching is part of the wait, not added to it.
      scanning_ = false;
      NextCue = scan_.next;
      c_.Timer1.SetInterval(AsTimerInterval(scan_.found.wait_ms - scan_elapsed_ms_));
      c_.Timer1.SetEnabled(true);
      break;
    case ScanResult::kNoMoreLines:
      scanning_ = false;
      if (scan_.from == TimedFrom::kPlay) {
        SpeedButton2Click();  // nothing to play: back to the stopped state
      } else {
        NextCue = scan_.next;
        EndAfterTheLastCue();
      }
      break;
  }
  if (scan_.first_bad >= 0 && !scan_.reported) {
    scan_.reported = true;
    throw base::Failure(scan_.failure);
  }
}

// The cue on display, if any, was the last: its hide ends playback.
void Playback::EndAfterTheLastCue() {
  c_.Timer1.SetEnabled(false);
  if (!c_.Timer2.enabled()) c_.Timer2.SetInterval(1);
  c_.Timer2.tag = 1;
  c_.Timer2.SetEnabled(true);
}

void Playback::Timer1Timer() {
  if (scanning_) {
    if (NextCue == scan_next_cue_) {
      scan_elapsed_ms_ += c_.Timer1.interval();
      StepScan();
      return;
    }
    scanning_ = false;  // a command moved NextCue: show from there
  }

  SetOverlayText({});
  SetOverlayVisible(true);
  c_.Timer2.SetEnabled(false);

  const int count = c_.Memo1.LineCount();
  if (count < NextCue) {
    c_.Timer1.SetEnabled(false);
    return;
  }
  // At the very end (a seek to the last position), the last line again.
  const int index = count == NextCue ? NextCue - 1 : NextCue;
  const std::string line = c_.Memo1.LineAt(index);
  TimedCue cue;
  std::string failure;
  if (!Timing().Read(line, TimedFrom::kNow, 0, cue, &failure)) {
    // Reached by a seek or a step, or the settings changed since it was
    // timed: skip it and any bad ones after it. The next good cue shows at
    // once (its own timing is unknown from here), or playback ends.
    scan_ = LineScan(TimedFrom::kNow, 0, index + 1);
    scan_.first_bad = index;
    scan_.failure = std::move(failure);
    scan_elapsed_ms_ = 0;
    StepScan();
    return;
  }

  c_.ProgressBar1.SetPosition(NextCue);
  const std::string text = WithLineBreaks(CutCueFields(line).text);
  c_.SubtituloLbL.SetText(text);
  c_.SubtituloLbL.Show();
  c_.SubtituloLbL.Repaint();
  SetOverlayText(text);
  c_.Label1.Repaint();
  c_.Label2.Repaint();
  c_.Label3.Repaint();

  c_.SubActualLbL.SetText(base::IntToStr(NextCue));
  // The line after the one shown: never past the script, even when the last
  // line is shown again.
  NextCue = index + 1;
  if (OnCueShown) OnCueShown();

  c_.Timer2.SetInterval(cue.hide_ms);
  c_.Timer2.tag = 0;
  c_.Timer2.SetEnabled(true);
  // The next cue is timed from this one's start frame; lines that cannot be
  // played are skipped so the ones after them keep their place in the film.
  StartScan(TimedFrom::kCue, cue.start, NextCue);
}

void Playback::Timer2Timer() {
  c_.SubtituloLbL.Hide();
  SetOverlayVisible(false);
  c_.Timer2.SetEnabled(false);
  if (OnCueHidden) OnCueHidden();
  if (c_.Timer2.tag == 1) {
    c_.Play1.Hide();
    SpeedButton2Click();
  }
}

}  // namespace telvora

// The cue scheduler: when each cue shows and when it is hidden.
//
// A line whose timing cannot be read (a blank line, a bad field) is skipped:
// it is reported once, the cues after it keep their own timing, and a run of
// such lines at the end still lets playback end by itself. Intervals that
// work out to zero or less fire at the earliest tick instead of never.
#include <algorithm>
#include <limits>

#include "playback/cue.h"
#include "playback/frames.h"
#include "playback/playback.h"
#include "ui/application.h"
#include "ui/convert.h"
#include "ui/failure.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/state_holders.h"
#include "ui/timer.h"

namespace telvora {

namespace {

uint32_t AsTimerInterval(int64_t ms) {
  return static_cast<uint32_t>(std::clamp<int64_t>(ms, 1, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

char Playback::Separator() const { return c_.app.DecimalSeparator(); }

long double Playback::FramesPerSecond() const { return ui::StrToFloat(c_.FPS.text(), Separator()); }

int32_t Playback::FramesToMs(int64_t frames) const {
  return telvora::FramesToMs(frames, FramesPerSecond(), Separator());
}

uint32_t Playback::HideIntervalFor(const LineTiming& cue) const {
  const int64_t hold_ms = int64_t{ui::StrToInt(c_.Mantener.text())} * 100;
  return AsTimerInterval(hold_ms + FramesToMs(int64_t{cue.end} - cue.start));
}

Playback::LineTiming Playback::ReadTiming(int index) const {
  const CueReader reader(c_.Memo1.LineAt(index));
  return {reader.Start(), reader.End()};
}

std::string Playback::LineProblem(int index) const {
  try {
    HideIntervalFor(ReadTiming(index));
    return {};
  } catch (const ui::Failure& failure) {
    return failure.what();
  }
}

int Playback::FirstReadableLineFrom(int index, std::string& first_failure) const {
  const int count = c_.Memo1.LineCount();
  for (; index < count; ++index) {
    std::string problem = LineProblem(index);
    if (problem.empty()) return index;
    if (first_failure.empty()) first_failure = std::move(problem);
  }
  return count;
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
  const int32_t first_start = StartFrameOf(c_.Memo1.LineAt(0));
  const long double fps = FramesPerSecond();
  const int32_t delay = ui::StrToInt(c_.Offset.text());
  c_.Timer1.SetInterval(AsTimerInterval(FirstCueDelayMs(first_start, fps, delay, Separator())));
  // Resuming after a seek, a pause or a step: show the cue at NextCue now.
  if (NextCue != 0) c_.Timer1.SetInterval(1);
  c_.Timer1.SetEnabled(true);
}

void Playback::Timer1Timer() {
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
  const CueReader reader(c_.Memo1.LineAt(index));
  LineTiming cue;
  uint32_t hide_ms = 0;
  try {
    cue.start = reader.Start();
    c_.ProgressBar1.SetPosition(NextCue);
    cue.end = reader.End();
    hide_ms = HideIntervalFor(cue);
  } catch (const ui::Failure& failure) {
    // Skip this line and any bad ones after it; the next good cue shows at
    // once (its own timing is unknown from here), or playback ends.
    std::string ignored;
    NextCue = FirstReadableLineFrom(index + 1, ignored);
    if (NextCue < count) {
      c_.Timer1.SetInterval(1);
    } else {
      c_.Timer1.SetEnabled(false);
      c_.Timer2.SetInterval(1);
      c_.Timer2.tag = 1;
      c_.Timer2.SetEnabled(true);
    }
    throw;
  }

  const std::string text = reader.Text();
  c_.SubtituloLbL.SetText(text);
  c_.SubtituloLbL.Show();
  c_.SubtituloLbL.Repaint();
  SetOverlayText(text);
  c_.Label1.Repaint();
  c_.Label2.Repaint();
  c_.Label3.Repaint();

  c_.SubActualLbL.SetText(ui::IntToStr(NextCue));
  ++NextCue;
  if (OnCueShown) OnCueShown();

  // The next cue is timed from this one's start frame; lines that cannot be
  // read are skipped so the ones after them keep their place in the film.
  std::string skipped_failure;
  if (count > NextCue) NextCue = FirstReadableLineFrom(NextCue, skipped_failure);

  if (count > NextCue) {
    const int32_t next_start = StartFrameOf(c_.Memo1.LineAt(NextCue));
    const int64_t gap_ms = int64_t{FramesToMs(int64_t{next_start} - cue.start)} -
                           int64_t{c_.Accel1.position()} * 100;
    c_.Timer2.SetInterval(hide_ms);
    c_.Timer2.tag = 0;
    c_.Timer2.SetEnabled(true);
    c_.Timer1.SetInterval(AsTimerInterval(gap_ms));
    c_.Timer1.SetEnabled(true);
  } else {
    c_.Timer1.SetEnabled(false);
    c_.Timer2.SetInterval(hide_ms);
    c_.Timer2.tag = 1;
    c_.Timer2.SetEnabled(true);
  }
  if (!skipped_failure.empty()) throw ui::Failure(skipped_failure);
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

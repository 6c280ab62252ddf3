// The cue scheduler: when each cue shows and when it is hidden.
//
// A line that cannot be played where it stands (a blank line, a bad field,
// a gap or a time that does not fit a timer) is skipped: each run of such
// lines is reported once, the cues after it keep their own timing, and a run
// at the end still lets playback end by itself. Skipping a very long run is
// spread over several ticks of the cue timer. Intervals that work out to
// zero or less fire at the earliest tick instead of never.
#include "base/failure.h"
#include "playback/playback.h"

namespace telvora {

CueTiming Playback::Timing() const {
  return CueTiming(frame_rate_text_, Separator(), hold_text_, delay_text_, speed_);
}

std::vector<SkippedRun> Playback::RunsSkippedFromStart() const {
  return telvora::RunsSkippedFromStart(script_, Timing());
}

void Playback::ArmFirstCue() {
  scanning_ = false;
  if (next_cue_ != 0) {
    // Resuming after a seek, a pause or a step: show the cue at next_cue now.
    cue_timer_.SetInterval(1);
    cue_timer_.SetEnabled(true);
    return;
  }
  StartScan(TimedFrom::kPlay, 0, 0);
}

void Playback::StartScan(TimedFrom from, int64_t from_start, int next) {
  scan_ = LineScan(from, from_start, next);
  scan_elapsed_ms_ = 0;
  StepScan();
}

// One tick's share of the search for the next cue, then the timers set for
// what it found. The first line of a skipped run is reported once, as soon
// as it is met.
void Playback::StepScan() {
  switch (ContinueScan(script_, Timing(), scan_, kLinesTriedPerTick)) {
    case ScanResult::kUnfinished:
      scanning_ = true;
      scan_next_cue_ = next_cue_;
      cue_timer_.SetInterval(1);
      cue_timer_.SetEnabled(true);
      break;
    case ScanResult::kFound:
      // The time spent searching is part of the wait, not added to it.
      scanning_ = false;
      next_cue_ = scan_.next;
      cue_timer_.SetInterval(AsTimerInterval(scan_.found.wait_ms - scan_elapsed_ms_));
      cue_timer_.SetEnabled(true);
      break;
    case ScanResult::kNoMoreLines:
      scanning_ = false;
      if (scan_.from == TimedFrom::kPlay) {
        Stop();  // nothing to play: back to the stopped state
      } else {
        next_cue_ = scan_.next;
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
  cue_timer_.SetEnabled(false);
  if (!hide_timer_.enabled()) hide_timer_.SetInterval(1);
  hide_ends_run_ = true;
  hide_timer_.SetEnabled(true);
}

void Playback::ShowNextCue() {
  if (scanning_) {
    if (next_cue_ == scan_next_cue_) {
      scan_elapsed_ms_ += cue_timer_.interval();
      StepScan();
      return;
    }
    scanning_ = false;  // a command moved next_cue: show from there
  }

  view_.BlankCue();
  hide_timer_.SetEnabled(false);

  const int count = script_.Count();
  if (count < next_cue_) {
    cue_timer_.SetEnabled(false);
    return;
  }
  // At the very end (a seek to the last position), the last line again.
  const int index = count == next_cue_ ? next_cue_ - 1 : next_cue_;
  TimedCue cue;
  std::string failure;
  if (!script_.Read(index, Timing(), TimedFrom::kNow, 0, cue, &failure)) {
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

  view_.ShowPosition(next_cue_);
  view_.ShowCue(script_.ShownText(index));
  // The line after the one shown: never past the script, even when the last
  // line is shown again.
  next_cue_ = index + 1;

  hide_timer_.SetInterval(cue.hide_ms);
  hide_ends_run_ = false;
  hide_timer_.SetEnabled(true);
  // The next cue is timed from this one's start frame; lines that cannot be
  // played are skipped so the ones after them keep their place in the film.
  StartScan(TimedFrom::kCue, cue.start, next_cue_);
}

void Playback::HideCue() {
  view_.HideCue();
  hide_timer_.SetEnabled(false);
  if (hide_ends_run_) {
    view_.ShowPlayPressed(false);
    Stop();
  }
}

}  // namespace telvora

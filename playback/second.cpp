// The second script's place in the model: it plays on the first's clock
// (before the first's own correction) with its own offset, while the first's
// run goes on or a player is followed.
#include <algorithm>

#include "playback/playback.h"

namespace telvora {

// A failed Open throws before either callback runs. The later refresh hands SecondScript its
// clock, without which its own Open can neither show a cue nor arm the alarm.
void Playback::OpenSecond(const std::string& path) {
  second_.Open(path, SecondTiming(), refuse_files_without_cues);
  if (OnSecondOffsetChanged) OnSecondOffsetChanged();
  RefreshSecond();
  if (OnSecondScriptChanged) OnSecondScriptChanged();
}

std::optional<int32_t> Playback::shown_line() const {
  if (!cue_visible_) return std::nullopt;
  if (following_) {
    if (!shown_entry_) return std::nullopt;
    return timeline_.Entry(*shown_entry_)->line;
  }
  // ShowEntry moves next_entry_ past the entry it shows, so the cue on display is the one before
  // it.
  if (next_entry_ == 0) return std::nullopt;
  return timeline_.Entry(next_entry_ - 1)->line;
}

CueTiming Playback::SecondTiming() const {
  if (following_) return FollowTiming();
  // Speed is 0 here, unlike in Timing(): these cues are each timed from the film's start, not
  // chained.
  return CueTiming(frame_rate_text_, Separator(), hold_text_, delay_text_, 0);
}

void Playback::CloseSecond() {
  second_.Close();
  active_ = Active::kFirst;
  if (OnSecondOffsetChanged) OnSecondOffsetChanged();
  if (OnSecondScriptChanged) OnSecondScriptChanged();
}

void Playback::RefreshSecond() {
  second_.Refresh(adjusted_clock_.base(), following_ || !Stopped());
}

void Playback::StepSecondOffset(int64_t step_ms) {
  second_.SetOffsetMs(second_.offset_ms() + step_ms);
  if (OnSecondOffsetChanged) OnSecondOffsetChanged();
}

void Playback::GoToLine(int line) {
  // The empty script leaves first, as std::clamp needs an upper bound no lower than 0.
  if (script_path_.empty() || script_.Count() == 0) return;
  line = std::clamp(line, 0, script_.Count() - 1);
  if (following_) {
    const std::optional<size_t> index = timeline_.FirstEntryFrom(line);
    if (!index) return;
    const int64_t show_ms = timeline_.Entry(*index)->show_ms;
    if (player_transport && player_transport->CanSeek()) {
      player_transport->SeekTo(adjusted_clock_.ToBase(show_ms));
      return;
    }
    SyncAdjustment adjustment = sync_adjustment();
    // With no seek to be had, the offset moves instead: a line at 65000 with the clock reading
    // 60000 adds 5000.
    adjustment.offset_ms += show_ms - adjusted_clock_.PositionMs();
    SetSyncAdjustment(adjustment);
    return;
  }
  if (Stopped()) {
    SetNextCue(line);
    view_.ShowPlayPressed(true);
    Play();
    return;
  }
  JumpTo(line);
}

void Playback::GoToSecondLine(int line) {
  if (!following_ || !second_.open()) return;
  Timeline timeline;
  timeline.StartAbsolute(second_.script(), SecondTiming());
  const std::optional<size_t> index = timeline.FirstEntryFrom(line);
  if (!index) return;
  const int64_t show_ms = timeline.Entry(*index)->show_ms;
  if (player_transport && player_transport->CanSeek()) {
    // Refresh looks up the base position plus the offset, so a cue at 90000 with offset 2000 needs
    // the player at 88000.
    player_transport->SeekTo(show_ms - second_.offset_ms());
    return;
  }
  // With the base clock at 80000 and offset 2000 the step is 8000, and the new offset 10000
  // reaches the cue at 90000.
  StepSecondOffset(show_ms - (adjusted_clock_.base().PositionMs() + second_.offset_ms()));
}

}  // namespace telvora

// Following a player: the film's position is the player's, and the cue
// shown is the one due at that position on a timeline that times every cue
// from the film's start. Nothing waits for Play and nothing ends by itself:
// the player may seek back at any time. One alarm waits for the next
// change, as when playing on our own clock.
#include <limits>

#include "playback/playback.h"
#include "playback/styled_cue.h"

namespace telvora {

void Playback::Follow(Clock& clock) {
  adjusted_clock_.SetBase(clock);
  if (!following_) {
    if (!Stopped()) {
      view_.ShowPlayPressed(false);
      Stop();
    }
    alarm_->Cancel();
    following_ = true;
    second_.Retime(SecondTiming());
    pause_pressed_ = false;
    view_.ShowPausePressed(false);
  }
  StartFollowTimeline();
}

void Playback::StopFollowing() {
  if (!following_) return;
  following_ = false;
  second_.Retime(SecondTiming());
  adjusted_clock_.SetBase(own_clock_);
  adjusted_clock_.SetAdjustment({});
  if (OnSyncAdjusted) OnSyncAdjusted();
  view_.ShowPlayPressed(false);
  view_.ShowPausePressed(false);
  cue_visible_ = false;
  shown_entry_.reset();
  // Back to the stopped state of our own clock.
  Stop();
  flags_.play = !script_path_.empty();
  flags_.stop = !script_path_.empty();
}

void Playback::StartFollowTimeline() {
  alarm_->Cancel();
  timeline_.Clear();
  follow_runs_reported_ = 0;
  cue_visible_ = false;
  shown_entry_.reset();
  ApplyFollowFlags();
  if (script_path_.empty()) {
    view_.ShowIdleBanner();
    RefreshSecond();
    return;
  }
  timeline_.StartAbsolute(script_, FollowTiming());
  view_.RevealCueDisplay();
  view_.BlankCue();
  FollowedClockMoved();
}

CueTiming Playback::FollowTiming() const {
  // The player's position is the film's: no idle wait and no speed.
  return CueTiming(frame_rate_text_, Separator(), hold_text_, "0", 0);
}

void Playback::ApplyFollowFlags() {
  const bool held = !script_path_.empty();
  // A new script may open at any time; the transport goes to the player.
  flags_.open = true;
  flags_.play = held;
  flags_.stop = held;
  flags_.pause = held;
  flags_.next = held;
  flags_.previous = held;
  flags_.sync = held;
}

void Playback::FollowedClockMoved() {
  if (!following_) return;
  view_.ShowPlayPressed(clock_->running());
  view_.ShowPausePressed(!clock_->running() && !script_path_.empty());
  AdvanceFollowing();
}

void Playback::AdvanceFollowing() {
  RefreshSecond();
  if (script_path_.empty() || seek_held_) {
    alarm_->Cancel();
    return;
  }
  const int64_t position = clock_->PositionMs();
  const std::optional<size_t> due = timeline_.EntryDueAt(position);
  const TimelineEntry* entry = due ? timeline_.Entry(*due) : nullptr;
  const bool on_display = entry && entry->hide_ms > position;
  if (on_display) {
    if (!cue_visible_ || shown_entry_ != *due) {
      view_.BlankCue();
      view_.ShowPosition(entry->line);
      ShowCueOf(script_, entry->line, view_);
      cue_visible_ = true;
      shown_entry_ = *due;
      ++cues_shown_;
    }
  } else if (cue_visible_) {
    view_.HideCue();
    cue_visible_ = false;
    shown_entry_.reset();
  }
  const size_t next_index = due ? *due + 1 : 0;
  const TimelineEntry* next = timeline_.Entry(next_index);
  next_cue_ = next ? next->line : script_.Count();

  // Each run of lines that cannot be played is told once, when the film
  // first passes it.
  std::vector<std::string> reports;
  const std::vector<TimelineRun>& runs = timeline_.runs();
  for (; follow_runs_reported_ < runs.size() &&
         runs[follow_runs_reported_].after_entries <= next_index;
       ++follow_runs_reported_) {
    reports.push_back(runs[follow_runs_reported_].run.failure);
  }

  int64_t change = std::numeric_limits<int64_t>::max();
  if (next) change = next->show_ms;
  if (on_display) change = std::min(change, entry->hide_ms);
  const std::optional<int64_t> at =
      change == std::numeric_limits<int64_t>::max() ? std::nullopt : clock_->HostTimeAt(change);
  if (at) {
    // Never an alarm that finds nothing changed and arms itself again at once.
    alarm_->ArmAt(std::max(*at, host_.NowMs() + 1));
  } else {
    alarm_->Cancel();
  }
  Report(reports);
}

void Playback::SetSyncAdjustment(const SyncAdjustment& adjustment) {
  if (adjustment == adjusted_clock_.adjustment()) return;
  adjusted_clock_.SetAdjustment(adjustment);
  if (OnSyncAdjusted) OnSyncAdjusted();
  if (following_) {
    AdvanceFollowing();
  } else if (!Stopped()) {
    Advance();
  }
}

bool Playback::HeardIt() {
  if (Stopped() && !following_) return false;
  if (following_ && script_path_.empty()) return false;
  const std::optional<TimelineEntry> heard = EntryAtOrAfter(TimelinePositionMs());
  if (!heard) return false;
  SetSyncAdjustment(sync_fit_.Heard(ClockPositionMs(), heard->show_ms, sync_adjustment()));
  return true;
}

bool Playback::UndoHeardIt() {
  const std::optional<SyncAdjustment> before = sync_fit_.Undo();
  if (!before) return false;
  SetSyncAdjustment(*before);
  return true;
}

int64_t Playback::TimelinePositionMs() { return clock_->PositionMs(); }

int64_t Playback::ClockPositionMs() { return adjusted_clock_.base().PositionMs(); }

std::optional<TimelineEntry> Playback::EntryAtOrAfter(int64_t position_ms) {
  if (Stopped() && !following_) return std::nullopt;
  if (!following_) {
    // On our own clock: the cue on display, else the one waited for.
    if (cue_visible_ && next_entry_ > 0) {
      if (const TimelineEntry* shown = timeline_.Entry(next_entry_ - 1)) return *shown;
    }
    if (const TimelineEntry* next = timeline_.Entry(next_entry_)) return *next;
    return std::nullopt;
  }
  const std::optional<size_t> due = timeline_.EntryDueAt(position_ms);
  if (due) {
    const TimelineEntry* entry = timeline_.Entry(*due);
    if (entry->hide_ms > position_ms) return *entry;
  }
  if (const TimelineEntry* next = timeline_.Entry(due ? *due + 1 : 0)) return *next;
  return std::nullopt;
}

void Playback::SeekPlayerToLine(int line) {
  if (!player_transport) return;
  if (const std::optional<int64_t> at = FollowSeekTarget(line)) player_transport->SeekTo(*at);
}

std::optional<int64_t> Playback::FollowSeekTarget(int line) {
  const std::optional<size_t> index = timeline_.FirstEntryFrom(line);
  if (!index) return std::nullopt;
  return adjusted_clock_.ToBase(timeline_.Entry(*index)->show_ms);
}

}  // namespace telvora

// The cue scheduler: what shows at the clock's position, and when the next
// change on the timeline falls due.
//
// The timeline holds each cue's show and hide time on the film axis. The
// scheduler shows whatever has fallen due, hides a cue whose hide comes
// before the next cue, ends the run after the last cue's hide, and then
// arms one alarm for the next change. A jump of the clock (a seek, a step,
// Pause and resume) re-arms it. Runs of lines that cannot be played are
// reported once, as playing reaches them, after the display is up to date.
#include <limits>

#include "playback/playback.h"
#include "playback/styled_cue.h"

namespace telvora {

CueTiming Playback::Timing() const {
  return CueTiming(frame_rate_text_, Separator(), hold_text_, delay_text_, speed_);
}

std::vector<SkippedRun> Playback::RunsSkippedFromStart() const {
  return telvora::RunsSkippedFromStart(script_, Timing());
}

bool Playback::hide_pending() const {
  return !Stopped() && !Holding() && cue_visible_ && !hide_cancelled_;
}

void Playback::ClearRun() {
  alarm_->Cancel();
  timeline_.Clear();
  own_clock_.Halt();
  own_clock_.SetPosition(0);
  next_entry_ = 0;
  next_run_ = 0;
  start_pending_ = false;
  end_ms_.reset();
  cue_visible_ = false;
  hide_cancelled_ = false;
}

void Playback::CollectRuns(std::vector<std::string>& reports) {
  const std::vector<TimelineRun>& runs = timeline_.runs();
  for (; next_run_ < runs.size() && runs[next_run_].after_entries <= next_entry_; ++next_run_) {
    reports.push_back(runs[next_run_].run.failure);
  }
}

void Playback::Report(const std::vector<std::string>& reports) {
  if (!OnSkippedLines) return;
  for (const std::string& failure : reports) OnSkippedLines(failure);
}

void Playback::ShowEntry(const TimelineEntry& entry) {
  view_.BlankCue();
  // A seek to the very end reads as the end while the last line shows again.
  const bool at_end = next_entry_ == timeline_.start_entry() && jumped_to_end_;
  view_.ShowPosition(at_end ? entry.line + 1 : entry.line);
  ShowCueOf(script_, entry.line, view_);
  cue_visible_ = true;
  hide_cancelled_ = false;
  shown_hide_ms_ = entry.hide_ms;
  ++cues_shown_;
  ++next_entry_;
  // The line after the one shown, past lines the chain skips; the end of
  // the script after the last cue.
  const TimelineEntry* next = timeline_.Entry(next_entry_);
  next_cue_ = next ? next->line : script_.Count();
}

// When the cue on display is hidden by itself: its hide time, unless a jump
// took it away or the next cue (or a new start) replaces it first.
std::optional<int64_t> Playback::OwnHideMs() const {
  if (!cue_visible_ || hide_cancelled_) return std::nullopt;
  if (start_pending_) {
    if (shown_hide_ms_ >= timeline_.start_ms()) return std::nullopt;
  } else if (const TimelineEntry* next = timeline_.Entry(next_entry_)) {
    if (shown_hide_ms_ >= next->show_ms) return std::nullopt;
  }
  return shown_hide_ms_;
}

void Playback::Advance() {
  if (following_) return AdvanceFollowing();
  RefreshSecond();
  if (Stopped() || Holding()) {
    alarm_->Cancel();
    return;
  }
  const int64_t position = clock_->PositionMs();
  std::vector<std::string> reports;
  const auto end_run = [&] {
    view_.ShowPlayPressed(false);
    Stop();
    Report(reports);
  };
  for (;;) {
    if (const std::optional<int64_t> hide = OwnHideMs(); hide && *hide <= position) {
      view_.HideCue();
      cue_visible_ = false;
      // The last cue's hide ends the run.
      if (!start_pending_ && !timeline_.Entry(next_entry_) && !end_ms_) return end_run();
      continue;
    }
    if (start_pending_) {
      if (position < timeline_.start_ms()) break;
      start_pending_ = false;
      const TimelineEntry* first = timeline_.Entry(next_entry_);
      CollectRuns(reports);
      if (!first) {
        if (start_is_play_) {
          Stop();  // nothing to play: back to the stopped state
          Report(reports);
          return;
        }
        if (start_blanks_) view_.BlankCue();
        end_ms_ = timeline_.start_ms() + 1;
        continue;
      }
      if (start_blanks_ && first->show_ms != timeline_.start_ms()) {
        view_.BlankCue();
        cue_visible_ = false;
      }
      next_cue_ = first->line;
      continue;
    }
    if (end_ms_ && *end_ms_ <= position) {
      view_.HideCue();
      return end_run();
    }
    const TimelineEntry* next = timeline_.Entry(next_entry_);
    if (next && next->show_ms <= position) {
      ShowEntry(*next);
      CollectRuns(reports);
      continue;
    }
    break;
  }
  ArmForNextChange();
  // Last: a report's own message loop may run commands and ticks.
  Report(reports);
}

void Playback::ArmForNextChange() {
  int64_t due = std::numeric_limits<int64_t>::max();
  if (start_pending_) {
    due = timeline_.start_ms();
  } else {
    if (const TimelineEntry* next = timeline_.Entry(next_entry_)) due = next->show_ms;
    if (end_ms_) due = std::min(due, *end_ms_);
  }
  if (const std::optional<int64_t> hide = OwnHideMs()) due = std::min(due, *hide);
  const std::optional<int64_t> at = clock_->HostTimeAt(due);
  if (due == std::numeric_limits<int64_t>::max() || !at) {
    alarm_->Cancel();
    return;
  }
  alarm_->ArmAt(*at);
}

void Playback::JumpTo(int line) {
  const int count = script_.Count();
  // At the very end (a seek to the last position), the last line again.
  const int target = count > 0 && line >= count ? count - 1 : line;
  jumped_to_end_ = target != line;
  int64_t at = clock_->PositionMs() + 1;
  if (const std::optional<size_t> entry = timeline_.FirstEntryFrom(target)) {
    at = timeline_.Entry(*entry)->show_ms;
  }
  own_clock_.SetPosition(adjusted_clock_.ToBase(at - 1));
  timeline_.StartAt(script_, Timing(), target, at);
  next_entry_ = timeline_.start_entry();
  next_run_ = timeline_.runs().size();
  start_pending_ = true;
  start_blanks_ = true;
  start_is_play_ = false;
  start_line_ = target;
  end_ms_.reset();
  // The cue on display stays until the line jumped to replaces it.
  hide_cancelled_ = true;
  Advance();
}

void Playback::Retime() {
  second_.Retime(SecondTiming());
  if (following_) {
    // Every cue is timed from the film's start: the timeline is made again.
    if (!script_path_.empty()) StartFollowTimeline();
    return;
  }
  if (Stopped()) return;
  int line = start_line_;
  int64_t at = timeline_.start_ms();
  if (!start_pending_) {
    const TimelineEntry* next = timeline_.Entry(next_entry_);
    if (!next) return;  // the last cue is up: nothing is left to time
    line = next->line;
    at = next->show_ms;
  } else if (start_is_play_) {
    // Still at Play's own start: it is timed afresh from the settings.
    timeline_.StartAtPlay(script_, Timing());
    Advance();
    return;
  }
  timeline_.StartAt(script_, Timing(), line, at);
  next_entry_ = timeline_.start_entry();
  next_run_ = timeline_.runs().size();
  start_pending_ = true;
  start_blanks_ = true;
  start_is_play_ = false;
  start_line_ = line;
  Advance();
}

}  // namespace telvora

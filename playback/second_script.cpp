/*
 * Keeps the second script's cue in step with a clock. Open loads a file and Retime lays out its
 * timeline; Refresh then looks up the clock's position plus the offset, shows or hides the cue and
 * arms the alarm for the next change, and the alarm calls Refresh again. The clock is kept by
 * pointer from the last Refresh, so it must outlive its use here; before the first one, nothing
 * shows.
 */
#include "playback/second_script.h"
#include "playback/styled_cue.h"

#include <limits>

#include "base/failure.h"
#include "playback/cue_display.h"

namespace telvora {

SecondScript::SecondScript(PlaybackHost& host, CueDisplay& display)
    : host_(host), display_(display), alarm_(host.NewAlarm([this] {
        if (clock_) Refresh(*clock_, playing_);
      })) {}

void SecondScript::Open(const std::string& path, const CueTiming& timing,
                        bool refuse_files_without_cues) {
  LoadedScript loaded;
  loaded.Load(host_, path);
  if (const std::optional<std::string>& why = loaded.WhyNoCue(); why && refuse_files_without_cues) {
    throw base::Failure(path + " holds no subtitles: " + *why);
  }
  Hide();
  // Moved in only after loading and the cue check have passed, so a throw above leaves the held
  // script untouched.
  script_ = std::move(loaded);
  path_ = path;
  offset_ms_ = 0;
  Retime(timing);
}

void SecondScript::Close() {
  alarm_->Cancel();
  Hide();
  timeline_.Clear();
  script_.Clear();
  path_.clear();
  offset_ms_ = 0;
}

void SecondScript::Retime(const CueTiming& timing) {
  if (!open()) return;
  timeline_.StartAbsolute(script_, timing);
  // Only the entry is forgotten: the next Refresh then shows a due cue afresh, while shown_line_
  // still tells Hide that something is on display.
  shown_entry_.reset();
  if (clock_) Refresh(*clock_, playing_);
}

void SecondScript::SetOffsetMs(int64_t offset_ms) {
  offset_ms_ = offset_ms;
  if (clock_) Refresh(*clock_, playing_);
}

void SecondScript::Hide() {
  if (shown_line_) display_.HideSecondCue();
  shown_entry_.reset();
  shown_line_.reset();
}

std::optional<int64_t> SecondScript::shown_start_ms() {
  if (!shown_entry_) return std::nullopt;
  return timeline_.Entry(*shown_entry_)->show_ms;
}

void SecondScript::Refresh(Clock& clock, bool playing) {
  clock_ = &clock;
  playing_ = playing;
  if (!open() || !playing) {
    alarm_->Cancel();
    Hide();
    return;
  }
  const int64_t position = clock.PositionMs() + offset_ms_;
  const std::optional<size_t> due = timeline_.EntryDueAt(position);
  const TimelineEntry* entry = due ? timeline_.Entry(*due) : nullptr;
  // The hide time itself is already off: a cue from 1000 to 3000 shows up to 2999.
  const bool on_display = entry && entry->hide_ms > position;
  if (on_display) {
    if (shown_entry_ != *due) {
      // Set first: a display may ask which line it is.
      shown_entry_ = *due;
      shown_line_ = entry->line;
      ++cues_shown_;
      ShowSecondCueOf(script_, entry->line, display_);
    }
  } else {
    Hide();
  }
  // EntryDueAt has built one entry past the position or reached the script's end, so this call
  // appends nothing that could move the storage under `entry`.
  const TimelineEntry* next = timeline_.Entry(due ? *due + 1 : 0);
  int64_t change = std::numeric_limits<int64_t>::max();
  if (next) change = next->show_ms;
  if (on_display) change = std::min(change, entry->hide_ms);
  const std::optional<int64_t> at = change == std::numeric_limits<int64_t>::max()
                                        ? std::nullopt
                                        : clock.HostTimeAt(change - offset_ms_);
  if (at) {
    // At least 1 ms ahead, so the alarm is not set for the present or the past.
    alarm_->ArmAt(std::max(*at, host_.NowMs() + 1));
  } else {
    alarm_->Cancel();
  }
}

}  // namespace telvora

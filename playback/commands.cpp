// Open, the transport commands and seeking. The flags are the
// playback state; these actions run whatever the flags say.
#include <algorithm>
#include <cstdint>

#include "base/failure.h"
#include "playback/playback.h"

namespace telvora {

namespace {

// The name shown for a path: everything after its last folder separator.
std::string FileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

void Invert(bool& flag) { flag = !flag; }

}  // namespace

std::string CommandFlags::Table() const {
  std::string out;
  for (const bool flag : {open, play, stop, pause, next, previous, sync}) out += flag ? '1' : '0';
  return out;
}

Playback::Playback(PlaybackHost& host)
    : host_(host), own_clock_(host), alarm_(host.NewAlarm([this] { Advance(); })) {}

void Playback::Open(const std::optional<std::string>& chosen) {
  if (!chosen) {
    // Cancelled: the held script stays exactly as it is in memory; with none
    // held, the store's placeholder line goes as before.
    if (script_path_.empty()) {
      script_.Clear();
      ShowHeldScript();
    }
    return;
  }
  // Read into a store of its own: a file that fails leaves the held script
  // and its read-outs as they were.
  LoadedScript loaded;
  try {
    loaded.Load(host_, *chosen);
    if (const std::optional<std::string>& why = loaded.WhyNoCue();
        why && refuse_files_without_cues) {
      throw base::Failure(*chosen + " holds no subtitles: " + *why);
    }
  } catch (const base::Failure&) {
    if (script_path_.empty()) {
      script_.Clear();
      ShowHeldScript();
    }
    throw;
  }
  // A script loads only into the stopped state: a run started behind the
  // dialog would otherwise go on with the new script's lines.
  if (!flags_.open) {
    view_.ShowPlayPressed(false);
    Stop();
  }
  script_ = std::move(loaded);
  script_path_ = *chosen;
  next_cue_ = 0;
  ShowHeldScript();
  // A new script has its own sync.
  sync_fit_.Reset();
  adjusted_clock_.SetAdjustment({});
  if (OnSyncAdjusted) OnSyncAdjusted();
  if (const std::optional<std::string>& rate = script_.frame_rate()) {
    std::string text = *rate;
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '.' || c == ','; },
                    Separator());
    SetFrameRateText(std::move(text));
  }
  if (following_) StartFollowTimeline();
}

void Playback::ShowHeldScript() {
  const bool held = !script_path_.empty();
  const int count = script_.Count();
  view_.ShowScript(FileNameOf(script_path_), count);
  // The file may have shrunk since it was first read: the next line stays
  // within the script (its end is a valid seek position).
  seek_max_ = count;
  // With nothing to play the bar takes no seeks, as before the first Open:
  // its release would otherwise start the cue timer while stopped.
  view_.ShowSeekRange(seek_max_, held);
  SetNextCue(std::clamp(next_cue_, 0, count));
  flags_.play = held;
  flags_.stop = held;
}

void Playback::SetNextCue(int32_t next_cue) {
  next_cue_ = next_cue;
  view_.ShowPosition(next_cue_);
}

void Playback::Play() {
  if (following_) {
    if (player_transport) player_transport->Play();
    return;
  }
  view_.RevealCueDisplay();
  flags_.open = false;
  flags_.pause = true;
  flags_.next = true;
  flags_.previous = true;
  flags_.sync = true;
  flags_.play = false;
  // The film starts now; the first cue after its idle wait. A new start
  // has no offset of the last one's.
  ClearRun();
  if (sync_adjustment().offset_ms != 0) {
    sync_fit_.Reset();
    adjusted_clock_.SetAdjustment({0, sync_adjustment().scale});
    if (OnSyncAdjusted) OnSyncAdjusted();
  }
  timeline_.StartAtPlay(script_, Timing());
  own_clock_.Start();
  if (next_cue_ != 0) {
    // Resuming after a seek or a step made while stopped: that line at once.
    JumpTo(next_cue_);
    return;
  }
  start_pending_ = true;
  start_blanks_ = false;
  start_is_play_ = true;
  // Last: with no line that can be played it stops again and reports.
  Advance();
}

void Playback::Stop() {
  if (following_) {
    if (player_transport) player_transport->Stop();
    return;
  }
  ClearRun();
  RefreshSecond();
  view_.ShowIdleBanner();
  SetNextCue(0);
  // Stop's own flag stays as it is.
  flags_.open = true;
  flags_.play = true;
  flags_.pause = false;
  flags_.next = false;
  flags_.previous = false;
  flags_.sync = false;
}

void Playback::Pause() {
  if (following_) {
    if (player_transport) player_transport->Pause();
    return;
  }
  // The clock stands still while paused and runs on from there.
  if (Paused()) {
    own_clock_.Start();
  } else {
    own_clock_.Halt();
  }
  Invert(flags_.play);
  Invert(flags_.stop);
  Invert(flags_.next);
  Invert(flags_.previous);
  Invert(flags_.sync);
  Advance();
}

void Playback::Next() {
  if (following_) {
    // The player goes to the line after the one due.
    SeekPlayerToLine(next_cue_);
    return;
  }
  // The cue waited for shows at once; after the last cue there is none.
  if (Stopped() || start_pending_) return;
  if (const TimelineEntry* next = timeline_.Entry(next_entry_)) JumpTo(next->line);
}

void Playback::Previous() {
  if (following_) {
    const int before = shown_entry_ ? timeline_.Entry(*shown_entry_)->line - 1 : next_cue_ - 1;
    if (before >= 0) SeekPlayerToLine(before);
    return;
  }
  if (next_cue_ < 2) return;
  next_cue_ -= 2;
  if (!Stopped()) JumpTo(next_cue_);
}

void Playback::Sync() {
  if (active_script() == Active::kSecond) {
    // The second's cue on display starts again from now.
    if (const std::optional<int64_t> start = second_.shown_start_ms()) {
      StepSecondOffset(*start - (adjusted_clock_.base().PositionMs() + second_.offset_ms()));
    }
    return;
  }
  if (following_) {
    // The cue on display starts again from now: the offset moves to it.
    if (!shown_entry_) return;
    SyncAdjustment adjustment = sync_adjustment();
    adjustment.offset_ms +=
        timeline_.Entry(*shown_entry_)->show_ms - adjusted_clock_.PositionMs();
    SetSyncAdjustment(adjustment);
    return;
  }
  if (next_cue_ <= 0) return;
  next_cue_ -= 1;
  if (!Stopped()) JumpTo(next_cue_);
}

void Playback::PressPlay() {
  if (following_) return Play();
  if (!flags_.play) return;
  view_.ShowPlayPressed(true);
  Play();
}

void Playback::PressStop() {
  if (following_) return Stop();
  if (!flags_.stop) return;
  view_.ShowPlayPressed(false);
  Stop();
}

void Playback::PressPause() {
  if (following_) return Pause();
  if (!flags_.pause) return;
  pause_pressed_ = !pause_pressed_;
  view_.ShowPausePressed(pause_pressed_);
  Pause();
}

void Playback::BeginSeek() { seeking_ = true; }

void Playback::SeekTo(int line) {
  if (!seeking_) return;
  SetNextCue(std::clamp(line, 0, seek_max_));
  // Nothing changes on screen until the release.
  seek_held_ = true;
  Advance();
}

void Playback::EndSeek() {
  seeking_ = false;
  seek_held_ = false;
  if (following_) {
    // The player goes to the line chosen; the display follows the player.
    SeekPlayerToLine(next_cue_);
    AdvanceFollowing();
    return;
  }
  if (Stopped()) return;
  // Paused: the chosen line shows when the pause ends.
  JumpTo(next_cue_);
}

}  // namespace telvora

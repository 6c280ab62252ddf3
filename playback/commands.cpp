// Open, the transport commands and seeking. The flags are the
// playback state; these actions run whatever the flags say.
#include <algorithm>
#include <cstdint>

#include "base/failure.h"
#include "playback/playback.h"
#include "ui/application.h"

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

Playback::Playback(ui::Application& app)
    : app_(app), cue_timer_(app, "Timer1", 1000, false), hide_timer_(app, "Timer2", 1000, false) {
  cue_timer_.OnTimer = [this] { ShowNextCue(); };
  hide_timer_.OnTimer = [this] { HideCue(); };
}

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
    loaded.Load(app_.backend(), *chosen);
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
  if (const std::optional<std::string>& rate = script_.frame_rate()) {
    std::string text = *rate;
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '.' || c == ','; },
                    Separator());
    SetFrameRateText(std::move(text));
  }
  cue_timer_.SetEnabled(false);
  hide_timer_.SetEnabled(false);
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
  view_.RevealCueDisplay();
  flags_.open = false;
  flags_.pause = true;
  flags_.next = true;
  flags_.previous = true;
  flags_.sync = true;
  flags_.play = false;
  // Last: with no line that can be played it stops again and reports.
  ArmFirstCue();
}

void Playback::Stop() {
  cue_timer_.SetEnabled(false);
  hide_timer_.SetEnabled(false);
  resume_ = {};
  // The last cue's mark must not outlive this run: a later Pause with no
  // cue up would otherwise let the hide timer stop that run.
  hide_ends_run_ = false;
  scanning_ = false;  // a search for the next cue ends with the run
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
  // The timers' states are kept, not inverted: a seek drag or the end of the
  // last cue leaves them in states whose inverse would run while paused and
  // stand still after the resume.
  if (Paused()) {
    cue_timer_.SetEnabled(resume_.cue);
    hide_timer_.SetEnabled(resume_.hide);
  } else {
    resume_ = {cue_timer_.enabled(), hide_timer_.enabled()};
    cue_timer_.SetEnabled(false);
    hide_timer_.SetEnabled(false);
  }
  Invert(flags_.play);
  Invert(flags_.stop);
  Invert(flags_.next);
  Invert(flags_.previous);
  Invert(flags_.sync);
}

void Playback::ResumeWithCueAtOnce() {
  cue_timer_.SetInterval(1);
  resume_ = {true, false};
}

void Playback::Next() { cue_timer_.SetInterval(1); }

void Playback::Previous() {
  if (next_cue_ < 2) return;
  next_cue_ -= 2;
  StepBackTo();
}

void Playback::Sync() {
  if (next_cue_ <= 0) return;
  next_cue_ -= 1;
  StepBackTo();
}

void Playback::StepBackTo() {
  cue_timer_.SetInterval(1);
  hide_timer_.SetEnabled(false);
  // After the last cue the cue timer is off while the hide timer ends the
  // run; stepping back from there must show the line, not leave the panel
  // playing with nothing to come. Paused, it waits for the resume.
  if (Paused()) {
    ResumeWithCueAtOnce();
  } else if (!flags_.play) {
    cue_timer_.SetEnabled(true);
  }
}

void Playback::PressPlay() {
  if (!flags_.play) return;
  view_.ShowPlayPressed(true);
  Play();
}

void Playback::PressStop() {
  if (!flags_.stop) return;
  view_.ShowPlayPressed(false);
  Stop();
}

void Playback::PressPause() {
  if (!flags_.pause) return;
  pause_pressed_ = !pause_pressed_;
  view_.ShowPausePressed(pause_pressed_);
  Pause();
}

void Playback::BeginSeek() { seeking_ = true; }

void Playback::SeekTo(int line) {
  if (!seeking_) return;
  SetNextCue(std::clamp(line, 0, seek_max_));
  cue_timer_.SetEnabled(false);
  hide_timer_.SetEnabled(false);
  if (Paused()) resume_ = {};  // the timers wait for the release
}

void Playback::EndSeek() {
  seeking_ = false;
  // Paused: the chosen line shows when the pause ends, as it would now.
  if (Paused()) {
    ResumeWithCueAtOnce();
    return;
  }
  if (flags_.play) return;  // stopped
  cue_timer_.SetInterval(1);
  cue_timer_.SetEnabled(true);
}

}  // namespace telvora

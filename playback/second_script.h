#pragma once
// A second script shown beside the first: its own file, its own timeline
// (every cue at its own time from the film's start, as a followed player's
// position reads them) and its own offset, on the same clock as the first.
// Lines are not paired: its cue shows while due, whatever the first shows.
// It goes to the cue displays' second channel and keeps its own alarm.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "playback/clock.h"
#include "playback/cue_timing.h"
#include "playback/loaded_script.h"
#include "playback/playback_host.h"
#include "playback/timeline.h"

namespace telvora {

class CueDisplay;

class SecondScript {
 public:
  SecondScript(PlaybackHost& host, CueDisplay& display);
  SecondScript(const SecondScript&) = delete;
  SecondScript& operator=(const SecondScript&) = delete;

  // Reads the file as the first script's Open does, and fails the same way;
  // a file that fails leaves the one held (or none) as it was.
  void Open(const std::string& path, const CueTiming& timing, bool refuse_files_without_cues);
  void Close();
  bool open() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  const LoadedScript& script() const { return script_; }

  // The settings changed: every cue is timed again.
  void Retime(const CueTiming& timing);

  // Shows what is due at `clock`'s position (the first script's clock before
  // its own correction) when `playing`, else nothing; then arms the alarm
  // for the next change while the clock runs.
  void Refresh(Clock& clock, bool playing);

  // Added to the clock's position, as the first script's sync offset is:
  // a positive offset shows its cues sooner. Refreshes what shows.
  int64_t offset_ms() const { return offset_ms_; }
  void SetOffsetMs(int64_t offset_ms);
  // The entry on display, if any.
  std::optional<int32_t> shown_line() const { return shown_line_; }
  // The show time of the entry on display, if any.
  std::optional<int64_t> shown_start_ms();
  uint64_t cues_shown() const { return cues_shown_; }

 private:
  void Hide();

  PlaybackHost& host_;
  CueDisplay& display_;
  LoadedScript script_;
  std::string path_;
  Timeline timeline_;
  // The clock given at the last Refresh.
  Clock* clock_ = nullptr;
  int64_t offset_ms_ = 0;
  bool playing_ = false;
  std::optional<size_t> shown_entry_;
  std::optional<int32_t> shown_line_;
  uint64_t cues_shown_ = 0;
  std::unique_ptr<Alarm> alarm_;
};

}  // namespace telvora

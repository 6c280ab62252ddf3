#pragma once
// Whether a script line can be played where it stands, and its timer
// intervals when it can: the one set of rules that the cue scheduler and
// `telvora-cue lint` both follow. Nothing here throws, and a failing line
// costs a few comparisons, so a long run of bad lines is skipped cheaply.
#include <cstdint>
#include <string>
#include <string_view>

namespace telvora {

// What a cue is timed from.
enum class TimedFrom {
  kPlay,  // the first cue: its start frame plus the delay, from Play
  kCue,   // the gap from the start frame of the cue shown before it
  kNow,   // shown at once (after a seek, a step or a skipped line)
};

struct TimedCue {
  int64_t start = 0;  // start frame, or start time in ms in a time-based script
  int64_t wait_ms = 1;   // cue timer wait up to this cue; may be 0 or less
  uint32_t hide_ms = 1;  // hide timer interval once it shows
};

// The playback settings as their fields hold them, read once.
class CueTiming {
 public:
  CueTiming(std::string_view fps, char separator, std::string_view hold, std::string_view delay,
            int speed);

  // Reads `line` as the next cue, timed `from` (the start frame of the cue
  // before when kCue). False when it cannot be played: a field is not a
  // number, or an interval cannot be represented; `failure` (unless null)
  // then holds the message a report shows.
  bool Read(std::string_view line, TimedFrom from, int64_t from_start, TimedCue& cue,
            std::string* failure) const;
  // The same for a cue of a time-based script, its times in ms: they count
  // as written for 25 frames per second, so every wait and duration is
  // scaled by 25 / frame rate (the file's own times at 25). A time that
  // does not fit a timer fails naming it and `source_line`.
  bool ReadTimed(int64_t start_ms, int64_t end_ms, int source_line, TimedFrom from,
                 int64_t from_start, TimedCue& cue, std::string* failure) const;

 private:
  std::string fps_text_;
  std::string hold_text_;
  std::string delay_text_;
  char separator_;
  int speed_;
  bool fps_ok_ = false;
  bool hold_ok_ = false;
  bool delay_ok_ = false;
  long double fps_ = 0;
  int32_t hold_ = 0;
  int32_t delay_ = 0;
};

// The timer's interval for a wait: waits of 0 ms or less fire at the
// earliest tick rather than never.
uint32_t AsTimerInterval(int64_t ms);

}  // namespace telvora

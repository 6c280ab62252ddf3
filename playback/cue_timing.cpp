#include "playback/cue_timing.h"

#include <algorithm>
#include <limits>

#include "playback/cue.h"
#include "playback/frames.h"
#include "base/convert.h"
#include "script/cue_times.h"

namespace telvora {

namespace {

// A failed read. The message is built only for a caller that wants it:
// skipping a long run of bad lines must not pay for one per line.
template <typename MakeMessage>
bool Fail(std::string* failure, const MakeMessage& make_message) {
  if (failure) *failure = make_message();
  return false;
}

}  // namespace

CueTiming::CueTiming(std::string_view fps, char separator, std::string_view hold,
                     std::string_view delay, int speed)
    : fps_text_(fps),
      hold_text_(hold),
      delay_text_(delay),
      separator_(separator),
      speed_(speed) {
  fps_ok_ = base::TryStrToFloat(fps, separator, fps_);
  hold_ok_ = base::TryStrToInt(hold, hold_);
  delay_ok_ = base::TryStrToInt(delay, delay_);
}

bool CueTiming::Read(std::string_view line, TimedFrom from, int64_t from_start, TimedCue& cue,
                     std::string* failure) const {
  const CueFields fields = CutCueFields(line);
  int32_t start = 0;
  int32_t end = 0;
  if (!base::TryStrToInt(fields.start, start)) {
    return Fail(failure, [&] { return base::NotAnIntegerMessage(fields.start); });
  }
  if (!base::TryStrToInt(fields.end, end)) {
    return Fail(failure, [&] { return base::NotAnIntegerMessage(fields.end); });
  }
  if (!hold_ok_) {
    return Fail(failure, [&] { return base::NotAnIntegerMessage(hold_text_); });
  }
  if (!fps_ok_) return Fail(failure, [&] { return base::NotAFloatMessage(fps_text_); });
  int32_t duration_ms = 0;
  if (!TryFramesToMs(int64_t{end} - start, fps_, separator_, duration_ms, failure)) return false;

  switch (from) {
    case TimedFrom::kPlay: {
      if (!delay_ok_) {
        return Fail(failure, [&] { return base::NotAnIntegerMessage(delay_text_); });
      }
      int32_t wait_ms = 0;
      if (!TryFirstCueDelayMs(start, fps_, delay_, separator_, wait_ms, failure)) return false;
      cue.wait_ms = wait_ms;
      break;
    }
    case TimedFrom::kCue: {
      int32_t gap_ms = 0;
      if (!TryFramesToMs(start - from_start, fps_, separator_, gap_ms, failure)) {
        return false;
      }
      cue.wait_ms = int64_t{gap_ms} - int64_t{speed_} * 100;
      break;
    }
    case TimedFrom::kNow:
      cue.wait_ms = 1;
      break;
  }
  cue.start = start;
  cue.hide_ms = AsTimerInterval(int64_t{hold_} * 100 + duration_ms);
  return true;
}

bool CueTiming::ReadTimed(int64_t start_ms, int64_t end_ms, int source_line, TimedFrom from,
                          int64_t from_start, TimedCue& cue, std::string* failure) const {
  if (!hold_ok_) {
    return Fail(failure, [&] { return base::NotAnIntegerMessage(hold_text_); });
  }
  if (!fps_ok_) return Fail(failure, [&] { return base::NotAFloatMessage(fps_text_); });
  // A time that does not fit a timer at this frame rate is named with its
  // line, not by the number the conversion made of it; a rate of 0 keeps
  // the conversion's own report.
  const auto out_of_range = [&](int64_t ms) {
    if (fps_ == 0) return false;
    return Fail(failure, [&] {
      return "The time " + script::ClockTimeText(ms) + " of the cue on line " +
             std::to_string(source_line) + " is out of range at frame rate " + fps_text_ + ".";
    });
  };
  // A cue that ends before it starts shows for the hold time alone (lint
  // lists it), not for a moment too short to read.
  int32_t duration_ms = 0;
  if (!TryScaledMs(std::max<int64_t>(end_ms - start_ms, 0), fps_, separator_, duration_ms,
                   failure)) {
    return out_of_range(end_ms);
  }

  switch (from) {
    case TimedFrom::kPlay: {
      if (!delay_ok_) {
        return Fail(failure, [&] { return base::NotAnIntegerMessage(delay_text_); });
      }
      int32_t wait_ms = 0;
      if (!TryFirstScaledDelayMs(start_ms, fps_, delay_, separator_, wait_ms, failure)) {
        return out_of_range(start_ms);
      }
      cue.wait_ms = wait_ms;
      break;
    }
    case TimedFrom::kCue: {
      int32_t gap_ms = 0;
      if (!TryScaledMs(start_ms - from_start, fps_, separator_, gap_ms, failure)) {
        return out_of_range(start_ms);
      }
      cue.wait_ms = int64_t{gap_ms} - int64_t{speed_} * 100;
      break;
    }
    case TimedFrom::kNow:
      cue.wait_ms = 1;
      break;
  }
  cue.start = start_ms;
  cue.hide_ms = AsTimerInterval(int64_t{hold_} * 100 + duration_ms);
  return true;
}

uint32_t AsTimerInterval(int64_t ms) {
  return static_cast<uint32_t>(std::clamp<int64_t>(ms, 1, std::numeric_limits<uint32_t>::max()));
}

}  // namespace telvora

#pragma once
// Clock times in time-based scripts.
#include <cstdint>
#include <string>
#include <string_view>

namespace script {

// SubRip and ASS, read leniently: [hours:]minutes:seconds[(.|,)fraction].
// Hours have one or more digits; minutes and seconds one or two; the
// fraction of a second any number of digits (read to the millisecond,
// truncated) and may be left out. False for anything else.
bool ReadClockTime(std::string_view text, int64_t& ms);

// SubRip's "start --> end", anything after the end time (position hints)
// ignored.
bool ReadTimingLine(std::string_view line, int64_t& start_ms, int64_t& end_ms);

// A WebVTT timestamp at the start of `text`, by the format's own rules:
// [hours:]mm:ss.ttt with minutes and seconds 00-59, hours present when the
// first field is not two digits or is over 59, exactly three fraction
// digits after "." (nothing else). On success `text` is advanced past it.
bool ReadVttTimestamp(std::string_view& text, int64_t& ms);

// A WebVTT cue time line: white space, start, white space, "-->", white
// space, end; whatever follows the end (cue settings) is ignored. White
// space is space, tab, form feed, CR and LF only. The two times as written
// go to `start_text` and `end_text` when given.
bool ReadVttTimingLine(std::string_view line, int64_t& start_ms, int64_t& end_ms,
                       std::string_view* start_text = nullptr,
                       std::string_view* end_text = nullptr);

// The longest time a script may give, in ms: cues are timed in 32 bits.
inline constexpr int64_t kMaxCueTimeMs = 0x7FFFFFFF;
// The report of a time past it, naming the time as written and its line.
std::string OutOfRangeMessage(std::string_view time_as_written, int line_number);

// A time in ms as SubRip writes it: hh:mm:ss,mmm.
std::string ClockTimeText(int64_t ms);

// The time as written in a time line: the text before the arrow, or the
// first word after it, trimmed.
std::string_view StartTimeText(std::string_view line);
std::string_view EndTimeText(std::string_view line);

}  // namespace script

#pragma once
// Clock times in time-based scripts: [hours:]minutes:seconds[.,]fraction.
#include <cstdint>
#include <string_view>

namespace script {

// Hours have one or more digits and may be left out; minutes and seconds
// one or two; the fraction of a second any number of digits (read to the
// millisecond, truncated) after "." or ",". False for anything else.
bool ReadClockTime(std::string_view text, int64_t& ms);

// "start --> end", anything after the end time (cue settings, position
// hints) ignored.
bool ReadTimingLine(std::string_view line, int64_t& start_ms, int64_t& end_ms);

}  // namespace script

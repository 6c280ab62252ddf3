#pragma once
#include <cstdint>
#include <string>

namespace telvora {

// Frames to milliseconds: frames / fps * 1000 in extended precision,
// truncated toward zero, then written in the general number format and read
// back as a 32-bit integer. A result that does not fit, or that the general
// format writes with an exponent, fails quoting that text; fps 0 fails as a
// division by zero.
int32_t FramesToMs(int64_t frames, long double fps, char separator);

// The first cue's wait: frames / fps * 1000 + delay_tenths * 100, one
// truncation of the whole sum, through text like FramesToMs.
int32_t FirstCueDelayMs(int64_t first_start, long double fps, int64_t delay_tenths,
                        char separator);

// The same two without throwing: false when the conversion fails, with its
// message in `failure` unless that is null (a caller skipping many lines
// builds no message it does not need).
bool TryFramesToMs(int64_t frames, long double fps, char separator, int32_t& ms,
                   std::string* failure);
bool TryFirstCueDelayMs(int64_t first_start, long double fps, int64_t delay_tenths,
                        char separator, int32_t& ms, std::string* failure);

// For time-based scripts, whose times count as written at 25 frames per
// second: ms * 25 / fps, and the first cue's wait with the delay added,
// truncated and checked like the two above.
bool TryScaledMs(int64_t ms, long double fps, char separator, int32_t& scaled,
                 std::string* failure);
bool TryFirstScaledDelayMs(int64_t first_start_ms, long double fps, int64_t delay_tenths,
                           char separator, int32_t& ms, std::string* failure);

// The four Try forms step by step, every step checked. The forms above give
// the same results and failures; they take a quicker way when the value fits
// and come here when it does not.
bool CheckedFramesToMs(int64_t frames, long double fps, char separator, int32_t& ms,
                       std::string* failure);
bool CheckedFirstCueDelayMs(int64_t first_start, long double fps, int64_t delay_tenths,
                            char separator, int32_t& ms, std::string* failure);
bool CheckedScaledMs(int64_t ms, long double fps, char separator, int32_t& scaled,
                     std::string* failure);
bool CheckedFirstScaledDelayMs(int64_t first_start_ms, long double fps, int64_t delay_tenths,
                               char separator, int32_t& ms, std::string* failure);

}  // namespace telvora

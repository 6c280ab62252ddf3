#include "playback/frames.h"

#include <limits>

#include "base/convert.h"
#include "base/failure.h"

namespace telvora {

namespace {

bool ThroughText(long double ms, char separator, int32_t& result, std::string* failure) {
  const long double whole = base::TruncTowardZero(ms);
  // A whole number within 32 bits has at most 10 digits, so its general
  // text is plain and reads back unchanged; any other value fails to read
  // back, and its text is needed only for the message.
  if (whole >= std::numeric_limits<int32_t>::min() &&
      whole <= std::numeric_limits<int32_t>::max()) {
    result = static_cast<int32_t>(whole);
    return true;
  }
  if (failure) *failure = base::NotAnIntegerMessage(base::FloatToStrGeneral(whole, separator));
  return false;
}

bool Divide(long double frames, long double fps, long double& seconds, std::string* failure) {
  const char* message = nullptr;
  if (base::TryDivide(frames, fps, seconds, message)) return true;
  if (failure) *failure = message;
  return false;
}

}  // namespace

bool CheckedFramesToMs(int64_t frames, long double fps, char separator, int32_t& ms,
                       std::string* failure) {
  long double seconds = 0;
  return Divide(static_cast<long double>(frames), fps, seconds, failure) &&
         ThroughText(seconds * 1000.0L, separator, ms, failure);
}

bool CheckedFirstCueDelayMs(int64_t first_start, long double fps, int64_t delay_tenths,
                            char separator, int32_t& ms, std::string* failure) {
  long double seconds = 0;
  return Divide(static_cast<long double>(first_start), fps, seconds, failure) &&
         ThroughText(seconds * 1000.0L + static_cast<long double>(delay_tenths) * 100.0L,
                     separator, ms, failure);
}

namespace {
constexpr long double kTimedFramesPerSecond = 25;
}  // namespace

bool CheckedScaledMs(int64_t ms, long double fps, char separator, int32_t& scaled,
                     std::string* failure) {
  long double result = 0;
  return Divide(static_cast<long double>(ms) * kTimedFramesPerSecond, fps, result, failure) &&
         ThroughText(result, separator, scaled, failure);
}

bool CheckedFirstScaledDelayMs(int64_t first_start_ms, long double fps, int64_t delay_tenths,
                               char separator, int32_t& ms, std::string* failure) {
  long double result = 0;
  return Divide(static_cast<long double>(first_start_ms) * kTimedFramesPerSecond, fps, result,
                failure) &&
         ThroughText(result + static_cast<long double>(delay_tenths) * 100.0L, separator, ms,
                     failure);
}

// Each fast form does the checked form's arithmetic in the same order and
// precision, then truncates without the checks: a value whose whole part
// does not fit (an infinity or NaN among them) goes the checked way, which
// names the failure. A zero rate goes that way before dividing, so no
// division by zero is ever tried.

bool TryFramesToMs(int64_t frames, long double fps, char separator, int32_t& ms,
                   std::string* failure) {
  if (fps != 0) {
    const long double value = static_cast<long double>(frames) / fps * 1000.0L;
    if (base::TryTruncToInt32(value, ms)) return true;
  }
  return CheckedFramesToMs(frames, fps, separator, ms, failure);
}

bool TryFirstCueDelayMs(int64_t first_start, long double fps, int64_t delay_tenths,
                        char separator, int32_t& ms, std::string* failure) {
  if (fps != 0) {
    const long double value = static_cast<long double>(first_start) / fps * 1000.0L +
                              static_cast<long double>(delay_tenths) * 100.0L;
    if (base::TryTruncToInt32(value, ms)) return true;
  }
  return CheckedFirstCueDelayMs(first_start, fps, delay_tenths, separator, ms, failure);
}

bool TryScaledMs(int64_t ms, long double fps, char separator, int32_t& scaled,
                 std::string* failure) {
  if (fps != 0) {
    const long double value = static_cast<long double>(ms) * kTimedFramesPerSecond / fps;
    if (base::TryTruncToInt32(value, scaled)) return true;
  }
  return CheckedScaledMs(ms, fps, separator, scaled, failure);
}

bool TryFirstScaledDelayMs(int64_t first_start_ms, long double fps, int64_t delay_tenths,
                           char separator, int32_t& ms, std::string* failure) {
  if (fps != 0) {
    const long double value =
        static_cast<long double>(first_start_ms) * kTimedFramesPerSecond / fps +
        static_cast<long double>(delay_tenths) * 100.0L;
    if (base::TryTruncToInt32(value, ms)) return true;
  }
  return CheckedFirstScaledDelayMs(first_start_ms, fps, delay_tenths, separator, ms, failure);
}

int32_t FramesToMs(int64_t frames, long double fps, char separator) {
  int32_t ms = 0;
  std::string failure;
  if (!TryFramesToMs(frames, fps, separator, ms, &failure)) throw base::Failure(failure);
  return ms;
}

int32_t FirstCueDelayMs(int64_t first_start, long double fps, int64_t delay_tenths,
                        char separator) {
  int32_t ms = 0;
  std::string failure;
  if (!TryFirstCueDelayMs(first_start, fps, delay_tenths, separator, ms, &failure)) {
    throw base::Failure(failure);
  }
  return ms;
}

}  // namespace telvora

/*
 * Strips two brace groups from the front of the line, then checks the rest as text, digit by
 * digit, so no floating-point rounding affects the limits.
 */
#include "script/frame_rate_line.h"

#include "script/text_lines.h"

namespace script {

namespace {

constexpr int kLowest = 1;
constexpr int kHighest = 200;

bool TakeZeroOrOneFrame(std::string_view& line) {
  if (line.size() < 3 || line[0] != '{' || (line[1] != '0' && line[1] != '1') || line[2] != '}') {
    return false;
  }
  // Dropped only on a match, so a second call reads the next group.
  line.remove_prefix(3);
  return true;
}

}  // namespace

std::optional<std::string> FrameRateOf(std::string_view line) {
  if (!TakeZeroOrOneFrame(line) || !TakeZeroOrOneFrame(line)) return std::nullopt;
  const std::string_view number = Trim(line);
  const size_t point = number.find_first_of(".,");
  const std::string_view whole = number.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : number.substr(point + 1);
  // Three digits at most keep the sum below from overflowing.
  if (!IsDigits(whole) || whole.size() > 3) return std::nullopt;
  if (point != std::string_view::npos && !IsDigits(fraction)) return std::nullopt;
  int value = 0;
  for (const char c : whole) value = value * 10 + (c - '0');
  // Tells 200.00, which passes, from 200.5, which is over the limit; 0.5 fails because its whole
  // part is 0.
  const bool has_fraction = fraction.find_first_not_of('0') != std::string_view::npos;
  if (value < kLowest || value > kHighest || (value == kHighest && has_fraction)) {
    return std::nullopt;
  }
  return std::string(number);
}

}  // namespace script

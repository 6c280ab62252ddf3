#include "script/cue_times.h"

#include "script/text_lines.h"

namespace script {

namespace {

constexpr size_t kMaxHourDigits = 9;  // keeps every time far inside 64 bits

bool ReadNumber(std::string_view digits, size_t max_digits, int64_t& value) {
  if (!IsDigits(digits) || digits.size() > max_digits) return false;
  value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return true;
}

}  // namespace

bool ReadClockTime(std::string_view text, int64_t& ms) {
  const size_t point = FindEither(text, '.', ',');
  if (point == std::string_view::npos) return false;
  const std::string_view fraction = text.substr(point + 1);
  std::string_view clock = text.substr(0, point);

  int64_t parts[3] = {0, 0, 0};  // hours, minutes, seconds
  int count = 0;
  while (true) {
    const size_t colon = clock.find(':');
    if (count == 3) return false;
    parts[count++] = 0;
    const std::string_view field = clock.substr(0, colon);
    if (!ReadNumber(field, colon == std::string_view::npos ? 2 : kMaxHourDigits, parts[count - 1])) {
      return false;
    }
    if (colon == std::string_view::npos) break;
    clock.remove_prefix(colon + 1);
  }
  if (count < 2) return false;
  if (count == 2) {  // minutes:seconds
    parts[2] = parts[1];
    parts[1] = parts[0];
    parts[0] = 0;
  } else if (parts[1] > 99) {
    return false;  // minutes have at most two digits
  }
  if (!IsDigits(fraction)) return false;
  int64_t fraction_ms = 0;
  for (size_t i = 0; i < 3; ++i) {
    fraction_ms = fraction_ms * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  }
  ms = ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000 + fraction_ms;
  return true;
}

bool ReadTimingLine(std::string_view line, int64_t& start_ms, int64_t& end_ms) {
  const size_t arrow = line.find("-->");
  if (arrow == std::string_view::npos) return false;
  std::string_view end = Trim(line.substr(arrow + 3));
  end = end.substr(0, FindEither(end, ' ', '\t'));
  return ReadClockTime(Trim(line.substr(0, arrow)), start_ms) && ReadClockTime(end, end_ms);
}

}  // namespace script

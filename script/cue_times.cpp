#include "script/cue_times.h"

#include <algorithm>
#include <initializer_list>

#include "script/text_lines.h"

namespace script {

namespace {

// Any count of hour digits reads; past this the value stays here, far over
// kMaxCueTimeMs and far inside 64 bits once made milliseconds.
constexpr int64_t kHoursCap = 1'000'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int64_t CappedNumber(std::string_view digits) {
  int64_t value = 0;
  for (const char c : digits) value = std::min(value * 10 + (c - '0'), kHoursCap);
  return value;
}

// The digits at the start of `text`, which is advanced past them.
std::string_view TakeDigits(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  const std::string_view digits = text.substr(0, n);
  text.remove_prefix(n);
  return digits;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

int64_t Milliseconds(int64_t hours, int64_t minutes, int64_t seconds, int64_t fraction_ms) {
  return ((hours * 60 + minutes) * 60 + seconds) * 1000 + fraction_ms;
}

bool IsVttSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

void SkipVttSpace(std::string_view& text) {
  while (!text.empty() && IsVttSpace(text.front())) text.remove_prefix(1);
}

// hh:mm:ss,mmm (SubRip) and h:mm:ss.cc (ASS), the forms nearly every
// script writes, read straight from their fixed places; false for any
// other text, which the checked reading then decides on.
bool ReadFixedClockTime(std::string_view t, int64_t& ms) {
  const auto digit = [&t](size_t i) { return static_cast<unsigned>(t[i]) - unsigned{'0'}; };
  const auto all_digits = [&digit](std::initializer_list<size_t> places) {
    unsigned over = 0;
    for (const size_t i : places) over |= digit(i) > 9 ? 1u : 0u;
    return over == 0;
  };
  const auto is_point = [](char c) { return c == ',' || c == '.'; };
  if (t.size() == 12 && t[2] == ':' && t[5] == ':' && is_point(t[8]) &&
      all_digits({0, 1, 3, 4, 6, 7, 9, 10, 11})) {
    ms = Milliseconds(digit(0) * 10 + digit(1), digit(3) * 10 + digit(4), digit(6) * 10 + digit(7),
                      digit(9) * 100 + digit(10) * 10 + digit(11));
    return true;
  }
  if (t.size() == 10 && t[1] == ':' && t[4] == ':' && is_point(t[7]) &&
      all_digits({0, 2, 3, 5, 6, 8, 9})) {
    ms = Milliseconds(digit(0), digit(2) * 10 + digit(3), digit(5) * 10 + digit(6),
                      digit(8) * 100 + digit(9) * 10);
    return true;
  }
  return false;
}

}  // namespace

bool ReadClockTime(std::string_view text, int64_t& ms) {
  if (ReadFixedClockTime(text, ms)) return true;
  std::string_view fields[3];  // hours, minutes, seconds as written
  int count = 0;
  for (std::string_view rest = text;;) {
    if (count == 3) return false;
    fields[count++] = TakeDigits(rest);
    if (fields[count - 1].empty()) return false;
    if (TakeChar(rest, ':')) continue;
    std::string_view fraction;
    if (TakeChar(rest, '.') || TakeChar(rest, ',')) {
      fraction = TakeDigits(rest);
      if (fraction.empty()) return false;
    }
    if (!rest.empty()) return false;
    if (count < 2) return false;
    if (count == 2) {  // minutes:seconds
      fields[2] = fields[1];
      fields[1] = fields[0];
      fields[0] = "0";
    } else if (fields[1].size() > 2) {
      return false;
    }
    if (fields[2].size() > 2) return false;
    int64_t fraction_ms = 0;
    for (size_t i = 0; i < 3; ++i) {
      fraction_ms = fraction_ms * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    }
    ms = Milliseconds(CappedNumber(fields[0]), CappedNumber(fields[1]), CappedNumber(fields[2]),
                      fraction_ms);
    return true;
  }
}

std::string OutOfRangeMessage(std::string_view time_as_written, int line_number) {
  return "The time '" + std::string(time_as_written) + "' on line " + std::to_string(line_number) +
         " is out of range.";
}

std::string ClockTimeText(int64_t ms) {
  const auto two = [](int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  std::string fraction = std::to_string(ms % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return two(ms / 3'600'000) + ":" + two(ms / 60'000 % 60) + ":" + two(ms / 1000 % 60) + "," +
         fraction;
}

std::string_view StartTimeText(std::string_view line) {
  return Trim(line.substr(0, line.find("-->")));
}

std::string_view EndTimeText(std::string_view line) {
  const size_t arrow = line.find("-->");
  if (arrow == std::string_view::npos) return {};
  const std::string_view end = Trim(line.substr(arrow + 3));
  return end.substr(0, FindEither(end, ' ', '\t'));
}

bool ReadTimingLine(std::string_view line, int64_t& start_ms, int64_t& end_ms) {
  // StartTimeText and EndTimeText, with one search for the arrow.
  const size_t arrow = line.find("-->");
  if (arrow == std::string_view::npos) return false;
  const std::string_view end = Trim(line.substr(arrow + 3));
  return ReadClockTime(Trim(line.substr(0, arrow)), start_ms) &&
         ReadClockTime(end.substr(0, FindEither(end, ' ', '\t')), end_ms);
}

namespace {

// hh:mm:ss.ttt and mm:ss.ttt, minutes and seconds 00-59, not followed by a
// digit: read straight from their fixed places. False for anything else,
// which the checked reading then decides on.
bool ReadFixedVttTimestamp(std::string_view& text, int64_t& ms) {
  const auto digit = [&text](size_t i) {
    return static_cast<unsigned>(text[i]) - unsigned{'0'};
  };
  const auto two = [&digit](size_t i) { return digit(i) * 10 + digit(i + 1); };
  const auto digits = [&digit](size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i) {
      if (digit(i) > 9) return false;
    }
    return true;
  };
  const auto ends_at = [&text](size_t size) {
    return text.size() == size || !IsDigit(text[size]);
  };
  if (text.size() >= 12 && text[2] == ':' && text[5] == ':' && text[8] == '.' && digits(0, 2) &&
      digits(3, 2) && digits(6, 2) && digits(9, 3) && ends_at(12) && two(3) <= 59 &&
      two(6) <= 59) {
    ms = Milliseconds(two(0), two(3), two(6), digit(9) * 100 + two(10));
    text.remove_prefix(12);
    return true;
  }
  if (text.size() >= 9 && text[2] == ':' && text[5] == '.' && digits(0, 2) && digits(3, 2) &&
      digits(6, 3) && ends_at(9) && two(0) <= 59 && two(3) <= 59) {
    ms = Milliseconds(0, two(0), two(3), digit(6) * 100 + two(7));
    text.remove_prefix(9);
    return true;
  }
  return false;
}

}  // namespace

bool ReadVttTimestamp(std::string_view& text, int64_t& ms) {
  if (ReadFixedVttTimestamp(text, ms)) return true;
  std::string_view rest = text;
  const std::string_view first = TakeDigits(rest);
  if (first.empty()) return false;
  const bool has_hours = first.size() != 2 || CappedNumber(first) > 59;
  if (!TakeChar(rest, ':')) return false;
  const std::string_view second = TakeDigits(rest);
  if (second.size() != 2) return false;
  int64_t hours = 0;
  std::string_view minutes = first;
  std::string_view seconds = second;
  if (has_hours || (!rest.empty() && rest.front() == ':')) {
    if (!TakeChar(rest, ':')) return false;
    seconds = TakeDigits(rest);
    if (seconds.size() != 2) return false;
    hours = CappedNumber(first);
    minutes = second;
  }
  if (!TakeChar(rest, '.')) return false;
  const std::string_view fraction = TakeDigits(rest);
  if (fraction.size() != 3) return false;
  const int64_t minute_value = CappedNumber(minutes);
  const int64_t second_value = CappedNumber(seconds);
  if (minute_value > 59 || second_value > 59) return false;
  ms = Milliseconds(hours, minute_value, second_value, CappedNumber(fraction));
  text = rest;
  return true;
}

bool ReadVttTimingLine(std::string_view line, int64_t& start_ms, int64_t& end_ms,
                       std::string_view* start_text, std::string_view* end_text) {
  SkipVttSpace(line);
  const std::string_view start = line;
  if (!ReadVttTimestamp(line, start_ms)) return false;
  if (start_text) *start_text = start.substr(0, start.size() - line.size());
  SkipVttSpace(line);
  if (!line.starts_with("-->")) return false;
  line.remove_prefix(3);
  SkipVttSpace(line);
  const std::string_view end = line;
  if (!ReadVttTimestamp(line, end_ms)) return false;
  if (end_text) *end_text = end.substr(0, end.size() - line.size());
  return true;
}

}  // namespace script

#include "script/cue_times.h"

#include <algorithm>

#include "script/text_lines.h"

namespace script {

namespace {

// Any count of hour digits reads; past this the value stays here, far over
// kMaxCueTimeMs and far inside 64 bits once made milliseconds.
constexpr int64_t kHoursCap = 1'000'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Tests joined with '|' instead of a branch each: one branch for a time.
unsigned Flag(bool set) { return set ? 1u : 0u; }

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

bool IsDigitAt(std::string_view t, size_t i) { return IsDigit(t[i]); }
unsigned DigitAt(std::string_view t, size_t i) { return static_cast<unsigned>(t[i] - '0'); }
unsigned TwoDigitsAt(std::string_view t, size_t i) { return DigitAt(t, i) * 10 + DigitAt(t, i + 1); }

// The leading digits of `t`, when there are 1 to 9 of them (more are left
// to the checked reading, which caps them); 0 otherwise.
size_t LeadingDigits(std::string_view t) {
  const size_t n = LeadingDigitCount(t);
  return n < 10 ? n : 0;
}

// h:mm:ss,mmm (SubRip) and h:mm:ss.cc (ASS), hours of 1 to 9 digits: the
// forms nearly every script writes, read straight from their places,
// counted from the end. False for any other text, which the checked
// reading then decides on.
bool ReadFixedClockTime(std::string_view t, int64_t& ms) {
  const size_t n = t.size();
  // The fraction's digits: three, or two (hundredths).
  size_t fraction_digits = 3;
  if (n < 11 || (t[n - 4] != ',' && t[n - 4] != '.')) {
    fraction_digits = 2;
    if (n < 10 || (t[n - 3] != ',' && t[n - 3] != '.')) return false;
  }
  const size_t seconds_end = n - fraction_digits - 1;  // where the point is
  const size_t hours = seconds_end - 6;
  if (hours == 0 || hours > 9) return false;
  const char* const p = t.data() + hours;  // the ':' before the minutes
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
  const unsigned m1 = digit(p[1]), m2 = digit(p[2]), s1 = digit(p[4]), s2 = digit(p[5]);
  const unsigned f1 = digit(p[7]), f2 = digit(p[8]);
  const unsigned f3 = fraction_digits == 3 ? digit(p[9]) : 0;
  // Every test at once: one branch for the common time.
  unsigned bad = Flag(p[0] != ':') | Flag(p[3] != ':') | Flag(m1 > 9) | Flag(m2 > 9) |
                 Flag(s1 > 9) | Flag(s2 > 9) | Flag(f1 > 9) | Flag(f2 > 9) | Flag(f3 > 9);
  int64_t hour_value = 0;
  for (size_t i = 0; i < hours; ++i) {
    const unsigned d = digit(t[i]);
    bad |= d > 9 ? 1u : 0u;
    hour_value = hour_value * 10 + d;
  }
  if (bad != 0) return false;
  ms = Milliseconds(hour_value, m1 * 10 + m2, s1 * 10 + s2, f1 * 100 + f2 * 10 + f3);
  return true;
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

// h:mm:ss.ttt (hours of 1 to 9 digits) and mm:ss.ttt, minutes and seconds
// 00-59, not followed by a digit: read straight from their places. False
// for anything else, which the checked reading then decides on.
bool ReadFixedVttTimestamp(std::string_view& text, int64_t& ms) {
  const size_t first = LeadingDigits(text);
  if (first == 0) return false;
  // With hours: h:mm:ss.ttt, every test at once (one branch for the common
  // time).
  if (text.size() >= first + 10) {
    const std::string_view t = text.substr(first);
    const unsigned m1 = DigitAt(t, 1), m2 = DigitAt(t, 2), s1 = DigitAt(t, 4), s2 = DigitAt(t, 5);
    const unsigned f1 = DigitAt(t, 7), f2 = DigitAt(t, 8), f3 = DigitAt(t, 9);
    const unsigned bad = Flag(t[0] != ':') | Flag(t[3] != ':') | Flag(t[6] != '.') |
                         Flag(m1 > 9) | Flag(m2 > 9) | Flag(s1 > 9) | Flag(s2 > 9) |
                         Flag(f1 > 9) | Flag(f2 > 9) | Flag(f3 > 9);
    if (bad == 0 && (t.size() == 10 || !IsDigit(t[10]))) {
      const unsigned minutes = m1 * 10 + m2;
      const unsigned seconds = s1 * 10 + s2;
      if (minutes > 59 || seconds > 59) return false;
      int64_t hours = 0;
      for (size_t i = 0; i < first; ++i) hours = hours * 10 + DigitAt(text, i);
      ms = Milliseconds(hours, minutes, seconds, f1 * 100 + f2 * 10 + f3);
      text.remove_prefix(first + 10);
      return true;
    }
  }
  const auto fraction_at = [&text](size_t at) {
    return at + 4 <= text.size() && text[at] == '.' && IsDigitAt(text, at + 1) &&
           IsDigitAt(text, at + 2) && IsDigitAt(text, at + 3) &&
           (at + 4 == text.size() || !IsDigit(text[at + 4]));
  };
  const auto fraction_ms = [&text](size_t at) {
    return DigitAt(text, at + 1) * 100 + TwoDigitsAt(text, at + 2);
  };
  // Without: mm:ss.ttt, the minutes 00-59.
  if (first == 2 && text.size() >= 9 && text[2] == ':' && IsDigitAt(text, 3) &&
      IsDigitAt(text, 4) && fraction_at(5)) {
    const unsigned minutes = TwoDigitsAt(text, 0);
    const unsigned seconds = TwoDigitsAt(text, 3);
    if (minutes > 59 || seconds > 59) return false;
    ms = Milliseconds(0, minutes, seconds, fraction_ms(5));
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

namespace {

// h:mm:ss.ttt at the start of `text` (hours of 1 to 9 digits, minutes and
// seconds 00-59, no digit after): how long it is, or 0 when it is not one.
// Every test at once, one branch for the common time.
size_t PlainVttTimestamp(std::string_view text, int64_t& ms) {
  const size_t first = LeadingDigits(text);
  if (first == 0 || text.size() < first + 10) return 0;
  const char* const p = text.data() + first;
  const auto digit = [p](int i) { return static_cast<unsigned>(p[i] - '0'); };
  const unsigned m1 = digit(1), m2 = digit(2), s1 = digit(4), s2 = digit(5);
  const unsigned f1 = digit(7), f2 = digit(8), f3 = digit(9);
  const unsigned bad = Flag(p[0] != ':') | Flag(p[3] != ':') | Flag(p[6] != '.') |
                       Flag(m1 > 5) | Flag(m2 > 9) | Flag(s1 > 5) | Flag(s2 > 9) | Flag(f1 > 9) |
                       Flag(f2 > 9) | Flag(f3 > 9);
  if (bad != 0 || (text.size() > first + 10 && IsDigit(p[10]))) return 0;
  int64_t hours = 0;
  for (size_t i = 0; i < first; ++i) hours = hours * 10 + DigitAt(text, i);
  ms = Milliseconds(hours, m1 * 10 + m2, s1 * 10 + s2, f1 * 100 + f2 * 10 + f3);
  return first + 10;
}

}  // namespace

bool ReadVttTimingLine(std::string_view line, int64_t& start_ms, int64_t& end_ms,
                       std::string_view* start_text, std::string_view* end_text) {
  // The line nearly every script writes: "start --> end", one space each
  // side, as the checked reading below reads it.
  if (const size_t start_size = PlainVttTimestamp(line, start_ms);
      start_size != 0 && line.substr(start_size, 5) == " --> ") {
    const std::string_view end = line.substr(start_size + 5);
    if (const size_t end_size = PlainVttTimestamp(end, end_ms); end_size != 0) {
      if (start_text) *start_text = line.substr(0, start_size);
      if (end_text) *end_text = end.substr(0, end_size);
      return true;
    }
  }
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

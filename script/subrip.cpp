// SubRip: numbered blocks of a time line and text lines, blank lines
// between. Tolerated: a missing or wrong number, "." for ",", hours of any
// length, times without a fraction, extra blank lines, any line ending,
// trailing spaces, position hints after the times, no blank line after the
// last block, stray lines between blocks.
#include <string>

#include "script/cue_times.h"
#include "script/markup.h"
#include "script/text_lines.h"
#include "script/timed_script.h"

namespace script {

namespace {

bool IsTimeLine(std::string_view line) {
  int64_t start = 0;
  int64_t end = 0;
  return ReadTimingLine(line, start, end);
}

// A block starts at a time line, or at the line before one (its number,
// whatever that says).
bool StartsBlock(const LineCursor& at) {
  if (IsBlank(at.line())) return false;
  if (IsTimeLine(at.line())) return true;
  LineCursor next = at;
  next.Next();
  return !next.done() && IsTimeLine(next.line());
}

// Where a block that starts at `at` has its time line: 0 when on `at`, 1
// on the next line (then `time_line` is on it), -1 when no block starts
// there. The times are read on the way (each time line once).
int TimeLineOf(const LineCursor& at, LineCursor& time_line, int64_t& start, int64_t& end) {
  if (IsBlank(at.line())) return -1;
  if (ReadTimingLine(at.line(), start, end)) return 0;
  time_line = at;
  time_line.Next();
  return !time_line.done() && ReadTimingLine(time_line.line(), start, end) ? 1 : -1;
}

// Every block has a time line with an arrow, each arrow a '>': a count
// that seldom falls short of the entries (tags make it more).
size_t ArrowCount(std::string_view text) { return CountByte(text, '>'); }

// The cue of `written` as shown. Most texts have no tag: they are stored
// as they are, without a copy of their own.
void AddShownCue(TimedScript& script, int64_t start, int64_t end, std::string_view written,
                 int line, std::string& shown, StyleRuns& runs) {
  if (FindEither(written, '<', '{') == std::string_view::npos) {
    script.AddCue(start, end, written, line);
    return;
  }
  shown.clear();
  runs.clear();
  AppendWithoutTags(written, shown, runs);
  script.AddCue(start, end, shown, line, runs);
}

// One block read line by line, from its first line (not blank) on; the
// cursor ends past it.
void ReadBlock(LineCursor& lines, TimedScript& script, CueText& block_text, std::string& shown,
               StyleRuns& runs) {
  const int block_line = lines.number();
  int64_t start = 0;
  int64_t end = 0;
  LineCursor after_number = lines;
  const int time_line_at = TimeLineOf(lines, after_number, start, end);
  if (time_line_at < 0) {
    // A block whose time line is bad, or stray lines: reported once, and
    // reading goes on at the next block that starts well.
    const std::string_view number = lines.line();
    LineCursor second = lines;
    second.Next();
    const std::string_view expected = second.done() ? std::string_view{} : second.line();
    // The line meant as the times: the second when the first is a number
    // or the second has the arrow.
    const bool second_meant =
        IsDigits(Trim(number)) || expected.find("-->") != std::string_view::npos;
    const std::string_view quoted = second_meant ? expected : number;
    script.AddBadBlock("'" + std::string(Trim(quoted)) + "' is not a valid cue time line.",
                       block_line);
    do {
      lines.Next();
    } while (!lines.done() && !StartsBlock(lines));
    return;
  }
  if (time_line_at == 1) lines = after_number;  // past the number
  const std::string_view time_line = lines.line();
  const int time_line_number = lines.number();
  lines.Next();
  const std::string_view written = ReadBlockText(lines, block_text);
  if (start > kMaxCueTimeMs || end > kMaxCueTimeMs) {
    const std::string_view as_written =
        start > kMaxCueTimeMs ? StartTimeText(time_line) : EndTimeText(time_line);
    script.AddBadBlock(OutOfRangeMessage(as_written, time_line_number), block_line);
    return;
  }
  AddShownCue(script, start, end, written, block_line, shown, runs);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "h:mm:ss,mmm" at `at` (or "." before the milliseconds), hours of 1 to 9
// digits: the time nearly every script writes, read from its places (as
// ReadClockTime reads it). Past it, or null when the text there is not one.
const char* ReadPlainTime(const char* at, const char* end, int64_t& ms) {
  // The hours up to the first byte that is no digit.
  int64_t hours = 0;
  const size_t room = static_cast<size_t>(end - at);
  const size_t hour_digits = LeadingDigitCount(std::string_view(at, room));
  if (hour_digits == 0 || hour_digits > 9 || room - hour_digits < 10) return nullptr;
  for (size_t i = 0; i < hour_digits; ++i) hours = hours * 10 + (at[i] - '0');
  at += hour_digits;
  const auto digit = [at](int i) { return static_cast<unsigned>(at[i] - '0'); };
  const unsigned m1 = digit(1), m2 = digit(2), s1 = digit(4), s2 = digit(5);
  const unsigned f1 = digit(7), f2 = digit(8), f3 = digit(9);
  // Every test at once: one branch for the common time.
  const auto flag = [](bool set) { return set ? 1u : 0u; };
  const unsigned bad = flag(m1 > 9) | flag(m2 > 9) | flag(s1 > 9) | flag(s2 > 9) | flag(f1 > 9) |
                       flag(f2 > 9) | flag(f3 > 9) | flag(at[0] != ':') | flag(at[3] != ':') |
                       flag(at[6] != ',' && at[6] != '.');
  if (bad != 0) return nullptr;
  const unsigned seconds = (m1 * 10 + m2) * 60 + s1 * 10 + s2;
  ms = (hours * 3600 + seconds) * 1000 + (f1 * 100 + f2 * 10 + f3);
  return at + 10;
}

// The block nearly every script is made of: a number alone on its line,
// "h:mm:ss,mmm --> h:mm:ss,mmm" alone on the next, then the text's lines.
// Read in one pass over its bytes; false for any other block (the line by
// line reading then takes it, and reads this one the same).
struct CommonBlock {
  int64_t start = 0;
  int64_t end = 0;
  std::string_view written;  // as ReadBlockText gives it
  const char* next = nullptr;  // the line after the text's lines
  int lines = 0;               // from the number's to `next`
};

bool ReadCommonBlock(std::string_view text, const char* number, const char* number_end,
                     LineBreaks& breaks, CueText& block_text, CommonBlock& block) {
  const char* const text_end = text.data() + text.size();
  for (const char* at = number; at < number_end; ++at) {
    if (!IsDigit(*at)) return false;
  }
  if (number_end == number || number_end == text_end) return false;
  const char* const times = PastLineBreak(number_end, text_end);
  const char* const arrow = ReadPlainTime(times, text_end, block.start);
  if (arrow == nullptr || text_end - arrow < 5 || std::string_view(arrow, 5) != " --> ") {
    return false;
  }
  const char* const times_end = ReadPlainTime(arrow + 5, text_end, block.end);
  if (times_end == nullptr || (times_end != text_end && *times_end != '\r' && *times_end != '\n') ||
      block.start > kMaxCueTimeMs || block.end > kMaxCueTimeMs) {
    return false;
  }
  // The text's lines up to a blank one or the end; only a text of more
  // than one line is joined in `block_text`.
  const char* at = PastLineBreak(times_end, text_end);
  int count = 0;
  std::string_view first;
  while (at < text_end) {
    const char* const line_end = text.data() + breaks.From(static_cast<size_t>(at - text.data()));
    const std::string_view line(at, static_cast<size_t>(line_end - at));
    if (IsBlank(line)) break;
    ++count;
    if (count == 1) {
      first = line;
    } else {
      if (count == 2) {
        block_text.Clear();
        block_text.AddLine(first);
      }
      block_text.AddLine(line);
    }
    at = PastLineBreak(line_end, text_end);
  }
  if (count == 0) {
    block.written = {};
  } else if (count == 1) {
    block.written = OneLineCueText(first);
  } else {
    block.written = block_text.Finish();
  }
  block.next = at;
  block.lines = 2 + count;
  return true;
}

}  // namespace

void ReadSubRip(TimedScript& script) {
  const std::string_view text = script.Source();
  script.Reserve(ArrowCount(text));
  const char* const text_end = text.data() + text.size();
  CueText block_text;
  std::string shown;
  StyleRuns runs;
  LineBreaks breaks(text);
  // The line that starts at `at`, and its number.
  size_t at = 0;
  int number = 1;
  while (at < text.size()) {
    const char* const line = text.data() + at;
    const char* const line_end = text.data() + breaks.From(at);
    if (IsBlank(std::string_view(line, static_cast<size_t>(line_end - line)))) {
      at = static_cast<size_t>(PastLineBreak(line_end, text_end) - text.data());
      ++number;
      continue;
    }
    script.ReadUpTo(at);
    CommonBlock block;
    if (ReadCommonBlock(text, line, line_end, breaks, block_text, block)) {
      AddShownCue(script, block.start, block.end, block.written, number, shown, runs);
      at = static_cast<size_t>(block.next - text.data());
      number += block.lines;
      continue;
    }
    LineCursor lines(text, at, number);
    ReadBlock(lines, script, block_text, shown, runs);
    at = lines.offset();
    number = lines.number();
  }
}

TimedScript ReadSubRip(std::string_view text) {
  TimedScript script = TimedScript::Overwriting(base::TextBuffer(std::string(text)));
  ReadSubRip(script);
  return script;
}

}  // namespace script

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

}  // namespace

void ReadSubRip(TimedScript& script) {
  const std::string_view text = script.Source();
  script.Reserve(ArrowCount(text));
  LineCursor lines(text);
  CueText block_text;
  std::string shown;
  while (!lines.done()) {
    if (IsBlank(lines.line())) {
      lines.Next();
      continue;
    }
    script.ReadUpTo(static_cast<size_t>(lines.line().data() - text.data()));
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
      continue;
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
      continue;
    }
    shown.clear();
    AppendWithoutTags(written, shown);
    script.AddCue(start, end, shown, block_line);
  }
}

TimedScript ReadSubRip(std::string_view text) {
  TimedScript script = TimedScript::Overwriting(base::TextBuffer(std::string(text)));
  ReadSubRip(script);
  return script;
}

}  // namespace script

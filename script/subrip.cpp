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

}  // namespace

TimedScript ReadSubRip(std::string_view text) {
  TimedScript script;
  LineCursor lines(text);
  while (!lines.done()) {
    if (IsBlank(lines.line())) {
      lines.Next();
      continue;
    }
    const int block_line = lines.number();
    if (!StartsBlock(lines)) {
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
    if (!IsTimeLine(lines.line())) lines.Next();  // the number
    const std::string_view time_line = lines.line();
    const int time_line_number = lines.number();
    int64_t start = 0;
    int64_t end = 0;
    ReadTimingLine(time_line, start, end);
    lines.Next();
    const std::string shown = ReadBlockText(lines);
    if (start > kMaxCueTimeMs || end > kMaxCueTimeMs) {
      const std::string_view written =
          start > kMaxCueTimeMs ? StartTimeText(time_line) : EndTimeText(time_line);
      script.AddBadBlock(OutOfRangeMessage(written, time_line_number), block_line);
      continue;
    }
    script.AddCue(start, end, WithoutTags(shown), block_line);
  }
  return script;
}

}  // namespace script

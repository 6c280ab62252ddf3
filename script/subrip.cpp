// SubRip: numbered blocks of a time line and text lines, blank lines
// between. Tolerated: a missing or wrong number, "." for ",", hours of any
// length, extra blank lines, any line ending, trailing spaces, position
// hints after the times, no blank line after the last block.
#include <string>

#include "script/cue_times.h"
#include "script/markup.h"
#include "script/text_lines.h"
#include "script/timed_script.h"

namespace script {

TimedScript ReadSubRip(std::string_view text) {
  TimedScript script;
  LineCursor lines(text);
  while (!lines.done()) {
    if (IsBlank(lines.line())) {
      lines.Next();
      continue;
    }
    const int block_line = lines.number();
    int64_t start = 0;
    int64_t end = 0;
    if (!ReadTimingLine(lines.line(), start, end)) {
      // The block's number, whatever it says; the times come next.
      const std::string_view number = lines.line();
      lines.Next();
      const std::string_view expected = lines.done() ? std::string_view{} : lines.line();
      if (lines.done() || IsBlank(expected) || !ReadTimingLine(expected, start, end)) {
        // The line meant as the times: the second when the first is a
        // number or the second has the arrow.
        const bool second_meant =
            IsDigits(Trim(number)) || expected.find("-->") != std::string_view::npos;
        const std::string_view quoted = second_meant ? expected : number;
        script.AddBadBlock("'" + std::string(Trim(quoted)) + "' is not a valid cue time line.",
                           block_line);
        SkipBlock(lines);
        continue;
      }
    }
    lines.Next();
    const std::string shown = ReadBlockText(lines);
    script.AddCue(start, end, WithoutTags(shown), block_line);
  }
  return script;
}

}  // namespace script

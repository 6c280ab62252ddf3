// WebVTT: the WEBVTT header, then cues (an optional identifier, the time
// line with optional settings, text lines); NOTE, STYLE and REGION blocks
// are skipped.
#include <string>

#include "script/cue_times.h"
#include "script/markup.h"
#include "script/text_lines.h"
#include "script/timed_script.h"

namespace script {

namespace {

// A block that starts with `word` alone or followed by a space or a tab.
bool StartsWithWord(std::string_view line, std::string_view word) {
  return line.starts_with(word) &&
         (line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t');
}

}  // namespace

TimedScript ReadWebVtt(std::string_view text) {
  TimedScript script;
  LineCursor lines(text);
  SkipBlock(lines);  // the header and its metadata
  while (!lines.done()) {
    if (IsBlank(lines.line())) {
      lines.Next();
      continue;
    }
    const int block_line = lines.number();
    std::string_view line = lines.line();
    if (StartsWithWord(line, "NOTE") || StartsWithWord(line, "STYLE") ||
        StartsWithWord(line, "REGION")) {
      SkipBlock(lines);
      continue;
    }
    if (line.find("-->") == std::string_view::npos) {  // the cue's identifier
      lines.Next();
      line = lines.done() ? std::string_view{} : lines.line();
    }
    int64_t start = 0;
    int64_t end = 0;
    if (!ReadTimingLine(line, start, end)) {
      script.AddBadBlock("'" + std::string(Trim(line)) + "' is not a valid cue time line.",
                         block_line);
      SkipBlock(lines);
      continue;
    }
    lines.Next();
    const std::string shown = ReadBlockText(lines);
    script.AddCue(start, end, WithVttEntitiesDecoded(WithoutTags(shown)), block_line);
  }
  return script;
}

}  // namespace script

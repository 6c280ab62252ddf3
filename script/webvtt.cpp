// WebVTT, read as the format's own parsing rules read it: the WEBVTT header
// and its metadata lines, then blocks. A block is a cue when its first
// line, or its second after an identifier, is a time line (settings after
// the end time are ignored); a later line holding "-->" starts the next
// block even without an empty line before it. Blocks end at an empty line.
// NOTE, STYLE and REGION blocks are skipped; any other block that is not a
// cue is reported.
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

// Asked of every line: the '>' are found sixteen bytes at a time, and
// nearly every text line has none.
bool HasArrow(std::string_view line) {
  for (size_t at = FindEither(line, '>', '>', 2); at != std::string_view::npos;
       at = FindEither(line, '>', '>', at + 1)) {
    if (line[at - 1] == '-' && line[at - 2] == '-') return true;
  }
  return false;
}

// Most texts have no tag, block or character reference: they are stored
// as they are, without a copy of their own.
bool IsPlainVttText(std::string_view text) {
  return FindEither(text, '<', '{') == std::string_view::npos &&
         text.find('&') == std::string_view::npos;
}

void SkipHeader(LineCursor& lines) {
  while (!lines.done() && IsBlank(lines.line())) lines.Next();
  if (!lines.done()) lines.Next();  // WEBVTT
  // Metadata up to an empty line; a time line right under it is a cue.
  while (!lines.done() && !lines.line().empty() && !HasArrow(lines.line())) lines.Next();
}

// Each arrow holds a '>' (tags make the count more).
size_t ArrowCount(std::string_view text) { return CountByte(text, '>'); }

}  // namespace

void ReadWebVtt(TimedScript& script) {
  const std::string_view text = script.Source();
  // Every cue has a time line: the table is sized once.
  script.Reserve(ArrowCount(text));
  LineCursor lines(text);
  SkipHeader(lines);
  CueText cue_text;
  std::string untagged;
  std::string shown;
  StyleRuns runs;
  while (!lines.done()) {
    if (lines.line().empty()) {
      lines.Next();
      continue;
    }
    script.ReadUpTo(static_cast<size_t>(lines.line().data() - text.data()));
    const int block_line = lines.number();
    const std::string_view first = lines.line();
    std::string_view second;
    std::string_view time_line;
    int time_line_number = 0;
    bool timed = false;
    int64_t start = 0;
    int64_t end = 0;
    std::string_view start_text;
    std::string_view end_text;
    // Only a text of more than one line is joined in `cue_text`.
    std::string_view first_text;
    int text_lines = 0;
    for (int count = 1; !lines.done() && !lines.line().empty(); ++count) {
      const std::string_view line = lines.line();
      if (HasArrow(line)) {
        if (count > 2 || !time_line.empty()) break;  // the next block's
        time_line = line;
        time_line_number = lines.number();
        timed = ReadVttTimingLine(line, start, end, &start_text, &end_text);
      } else if (timed) {
        if (++text_lines == 1) {
          first_text = line;
        } else {
          if (text_lines == 2) {
            cue_text.Clear();
            cue_text.AddLine(first_text);
          }
          cue_text.AddLine(line);
        }
      }
      if (count == 2) second = line;
      lines.Next();
    }

    if (timed) {
      if (start > kMaxCueTimeMs || end > kMaxCueTimeMs) {
        script.AddBadBlock(
            OutOfRangeMessage(start > kMaxCueTimeMs ? start_text : end_text, time_line_number),
            block_line);
        continue;
      }
      const std::string_view written = text_lines == 0   ? std::string_view()
                                       : text_lines == 1 ? OneLineCueText(first_text)
                                                         : cue_text.Finish();
      if (IsPlainVttText(written)) {
        script.AddCue(start, end, written, block_line);
        continue;
      }
      untagged.clear();
      shown.clear();
      runs.clear();
      AppendVttShown(written, untagged, shown, runs);
      script.AddCue(start, end, shown, block_line, runs);
      continue;
    }
    if (time_line.empty() && (StartsWithWord(first, "NOTE") || StartsWithWord(first, "STYLE") ||
                              StartsWithWord(first, "REGION"))) {
      continue;
    }
    // The line meant as the times: the arrow's, else the one after an
    // identifier.
    const std::string_view quoted = !time_line.empty() ? time_line : second;
    script.AddBadBlock("'" + std::string(Trim(quoted)) + "' is not a valid cue time line.",
                       block_line);
  }
}

TimedScript ReadWebVtt(std::string_view text) {
  TimedScript script = TimedScript::Overwriting(base::TextBuffer(std::string(text)));
  ReadWebVtt(script);
  return script;
}

}  // namespace script

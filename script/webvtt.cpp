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
  return !HasAnyOf(text, '<', '{', '&');
}

void SkipHeader(LineCursor& lines) {
  while (!lines.done() && IsBlank(lines.line())) lines.Next();
  if (!lines.done()) lines.Next();  // WEBVTT
  // Metadata up to an empty line; a time line right under it is a cue.
  while (!lines.done() && !lines.line().empty() && !HasArrow(lines.line())) lines.Next();
}

// Each arrow holds a '>' (tags make the count more).
size_t ArrowCount(std::string_view text) { return CountByte(text, '>'); }

// What a reader keeps from cue to cue: no allocation per cue.
struct Buffers {
  CueText cue_text;
  std::string untagged;
  std::string shown;
  StyleRuns runs;
};

void AddShownCue(TimedScript& script, int64_t start, int64_t end, std::string_view written,
                 int line, Buffers& buffers) {
  if (IsPlainVttText(written)) {
    script.AddCue(start, end, written, line);
    return;
  }
  buffers.untagged.clear();
  buffers.shown.clear();
  buffers.runs.clear();
  AppendVttShown(written, buffers.untagged, buffers.shown, buffers.runs);
  script.AddCue(start, end, buffers.shown, line, buffers.runs);
}

// One block read line by line, from its first line (not empty) on; the
// cursor ends past it.
void ReadBlock(LineCursor& lines, TimedScript& script, Buffers& buffers) {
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
          buffers.cue_text.Clear();
          buffers.cue_text.AddLine(first_text);
        }
        buffers.cue_text.AddLine(line);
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
      return;
    }
    const std::string_view written = text_lines == 0   ? std::string_view()
                                     : text_lines == 1 ? OneLineCueText(first_text)
                                                       : buffers.cue_text.Finish();
    AddShownCue(script, start, end, written, block_line, buffers);
    return;
  }
  if (time_line.empty() && (StartsWithWord(first, "NOTE") || StartsWithWord(first, "STYLE") ||
                            StartsWithWord(first, "REGION"))) {
    return;
  }
  // The line meant as the times: the arrow's, else the one after an
  // identifier.
  const std::string_view quoted = !time_line.empty() ? time_line : second;
  script.AddBadBlock("'" + std::string(Trim(quoted)) + "' is not a valid cue time line.",
                     block_line);
}

// The block nearly every script is made of: a time line first (no
// identifier) with times in range, then the text's lines. Read in one pass
// over its bytes; false for any other block (ReadBlock then takes it, and
// reads this one the same).
struct CommonBlock {
  int64_t start = 0;
  int64_t end = 0;
  std::string_view written;  // as ReadBlock gives it
  const char* next = nullptr;  // the line after the text's lines
  int lines = 0;               // from the time line's to `next`
};

bool ReadCommonBlock(std::string_view text, const char* line, const char* line_end,
                     LineBreaks& breaks, CueText& cue_text, CommonBlock& block) {
  if (!ReadVttTimingLine(std::string_view(line, static_cast<size_t>(line_end - line)),
                         block.start, block.end) ||
      block.start > kMaxCueTimeMs || block.end > kMaxCueTimeMs) {
    return false;
  }
  const char* const text_end = text.data() + text.size();
  const char* at = PastLineBreak(line_end, text_end);
  int count = 0;
  std::string_view first;
  while (at < text_end) {
    const char* const end = text.data() + breaks.From(static_cast<size_t>(at - text.data()));
    const std::string_view text_line(at, static_cast<size_t>(end - at));
    // An empty line ends the block; a line with an arrow starts the next.
    if (text_line.empty() || HasArrow(text_line)) break;
    ++count;
    if (count == 1) {
      first = text_line;
    } else {
      if (count == 2) {
        cue_text.Clear();
        cue_text.AddLine(first);
      }
      cue_text.AddLine(text_line);
    }
    at = PastLineBreak(end, text_end);
  }
  block.written = count == 0   ? std::string_view()
                  : count == 1 ? OneLineCueText(first)
                               : cue_text.Finish();
  block.next = at;
  block.lines = 1 + count;
  return true;
}

}  // namespace

void ReadWebVtt(TimedScript& script) {
  const std::string_view text = script.Source();
  // Every cue has a time line: the table is sized once.
  script.Reserve(ArrowCount(text));
  const char* const text_end = text.data() + text.size();
  Buffers buffers;
  LineBreaks breaks(text);
  // The line that starts at `at`, and its number.
  size_t at = 0;
  int number = 1;
  {
    LineCursor header(text);
    SkipHeader(header);
    at = header.offset();
    number = header.number() + (header.done() ? 1 : 0);
  }
  while (at < text.size()) {
    const char* const line = text.data() + at;
    const char* const line_end = text.data() + breaks.From(at);
    if (line_end == line) {
      at = static_cast<size_t>(PastLineBreak(line_end, text_end) - text.data());
      ++number;
      continue;
    }
    script.ReadUpTo(at);
    CommonBlock block;
    if (ReadCommonBlock(text, line, line_end, breaks, buffers.cue_text, block)) {
      AddShownCue(script, block.start, block.end, block.written, number, buffers);
      at = static_cast<size_t>(block.next - text.data());
      number += block.lines;
      continue;
    }
    LineCursor lines(text, at, number);
    ReadBlock(lines, script, buffers);
    at = lines.offset();
    number = lines.number();
  }
}

TimedScript ReadWebVtt(std::string_view text) {
  TimedScript script = TimedScript::Overwriting(base::TextBuffer(std::string(text)));
  ReadWebVtt(script);
  return script;
}

}  // namespace script

// ASS and SSA: the Dialogue lines of the [Events] section, read through its
// Format line; the text is the last field and may hold commas. \N and \n
// break lines, \h is a space, {...} override blocks are removed. Comments
// and the other sections are skipped. A time may leave out its fraction.
#include <string>

#include "script/cue_times.h"
#include "script/markup.h"
#include "script/text_lines.h"
#include "script/timed_script.h"
#include "script/utf8.h"

namespace script {

namespace {

// `prefix` is lower case. Letters compared without a copy.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

// Real scripts have ten columns; a Format line with more than this many is
// not read (nor the Dialogue lines it would describe).
constexpr size_t kMaxColumns = 64;
constexpr size_t kNoColumn = static_cast<size_t>(-1);

// Where the fields a cue needs lie, found once per Format line: the text is
// always the last column.
struct Columns {
  size_t count = 0;  // 0: the Format line cannot be used
  size_t start = kNoColumn;
  size_t end = kNoColumn;
};

Columns ColumnsOf(std::string_view format) {
  Columns columns;
  for (size_t index = 0;; ++index) {
    if (index == kMaxColumns) return {};
    const size_t comma = format.find(',');
    const std::string_view name = Trim(format.substr(0, comma));
    if (name.size() == 5 && AsciiLower(name) == "start" && columns.start == kNoColumn) {
      columns.start = index;
    }
    if (name.size() == 3 && AsciiLower(name) == "end" && columns.end == kNoColumn) {
      columns.end = index;
    }
    if (comma == std::string_view::npos) {
      columns.count = index + 1;
      return columns;
    }
    format.remove_prefix(comma + 1);
  }
}

const Columns& DefaultColumns() {
  static const Columns kColumns =
      ColumnsOf("Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text");
  return kColumns;
}

// `text` as shown, built in `out` by way of `breaks` (both kept from cue to
// cue: no allocation per line).
std::string_view ShownText(std::string_view text, std::string& breaks, std::string& out) {
  breaks.clear();
  NextMark closing(text, '}');
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{') {
      const size_t close = closing.From(i + 1);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    if (c == '\\' && i + 1 < text.size()) {
      const char code = text[i + 1];
      if (code == 'N' || code == 'n') {
        breaks += '\r';
        ++i;
        continue;
      }
      if (code == 'h') {
        breaks += ' ';
        ++i;
        continue;
      }
    }
    breaks += c;
  }
  out.clear();
  AppendWithoutTags(breaks, out);
  return out;
}

// A Dialogue line is one line: a count that falls short only of lines
// ended by a lone CR (the table then grows).
size_t LineCount(std::string_view text) { return CountByte(text, '\n') + 1; }

}  // namespace

void ReadAss(TimedScript& script) {
  const std::string_view text = script.Source();
  script.Reserve(LineCount(text));
  std::string breaks;
  std::string shown;
  bool in_events = false;
  Columns columns = DefaultColumns();
  for (LineCursor lines(text); !lines.done(); lines.Next()) {
    script.ReadUpTo(static_cast<size_t>(lines.line().data() - text.data()));
    const std::string_view line = Trim(lines.line());
    if (line.starts_with('[')) {
      in_events = AsciiLower(line) == "[events]";
      continue;
    }
    if (!in_events) continue;
    if (StartsWithNoCase(line, "format:")) {
      columns = ColumnsOf(line.substr(7));
      continue;
    }
    if (!StartsWithNoCase(line, "dialogue:")) continue;

    // The fields before the text; only the times are kept.
    std::string_view rest = line.substr(9);
    std::string_view start_text;
    std::string_view end_text;
    size_t fields_before_text = 0;
    while (columns.count > 0 && fields_before_text < columns.count - 1) {
      const size_t comma = rest.find(',');
      if (comma == std::string_view::npos) break;
      const std::string_view value = Trim(rest.substr(0, comma));
      if (fields_before_text == columns.start) start_text = value;
      if (fields_before_text == columns.end) end_text = value;
      ++fields_before_text;
      rest.remove_prefix(comma + 1);
    }
    int64_t start = 0;
    int64_t end = 0;
    if (columns.count == 0 || fields_before_text != columns.count - 1 ||
        columns.start >= columns.count - 1 || columns.end >= columns.count - 1 ||
        !ReadClockTime(start_text, start) || !ReadClockTime(end_text, end)) {
      script.AddBadBlock("'" + std::string(line) + "' is not a valid Dialogue line.",
                         lines.number());
      continue;
    }
    if (start > kMaxCueTimeMs || end > kMaxCueTimeMs) {
      script.AddBadBlock(
          OutOfRangeMessage(start > kMaxCueTimeMs ? start_text : end_text, lines.number()),
          lines.number());
      continue;
    }
    script.AddCue(start, end, TrimRight(ShownText(CutCueText(rest), breaks, shown)),
                  lines.number());
  }
}

TimedScript ReadAss(std::string_view text) {
  TimedScript script = TimedScript::Overwriting(base::TextBuffer(std::string(text)));
  ReadAss(script);
  return script;
}

}  // namespace script

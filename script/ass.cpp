// ASS and SSA: the Dialogue lines of the [Events] section, read through its
// Format line; the text is the last field and may hold commas. \N and \n
// break lines, \h is a space, {...} override blocks are removed. Comments
// and the other sections are skipped. A time may leave out its fraction.
#include <bit>
#include <cstdint>
#include <cstring>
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
  // Most lines differ at the first letter (`prefix` starts with one).
  if (s.size() < prefix.size() || (s[0] | 0x20) != prefix[0]) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

// "dialogue:" in any case, asked of every line: the eight letters at once
// (a byte with 0x20 set is a given lower-case letter only when it was that
// letter in either case).
bool StartsWithDialogue(std::string_view s) {
  if (s.size() < 9 || s[8] != ':') return false;
  uint64_t word = 0;
  uint64_t wanted = 0;
  std::memcpy(&word, s.data(), sizeof word);
  std::memcpy(&wanted, "dialogue", sizeof wanted);
  return (word | 0x2020202020202020ULL) == wanted;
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

// `text` with its override blocks left out and \N, \n and \h made what
// they show, in `breaks`; `mark` is where the first '{' or '\' is. The
// plain runs between marks are copied whole.
void BuildBreaks(std::string_view text, size_t mark, std::string& breaks) {
  breaks.clear();
  NextMark closing(text, '}');
  size_t i = 0;
  while (i < text.size()) {
    if (i > mark) mark = FindEither(text, '{', '\\', i);
    if (mark == std::string_view::npos) {
      breaks.append(text.substr(i));
      break;
    }
    breaks.append(text.substr(i, mark - i));
    i = mark + 1;
    if (text[mark] == '{') {
      const size_t close = closing.From(mark + 1);
      if (close != std::string_view::npos) {
        i = close + 1;
      } else {
        breaks += '{';
      }
      continue;
    }
    const char code = i < text.size() ? text[i] : '\0';
    if (code == 'N' || code == 'n') {
      breaks += '\r';
      ++i;
    } else if (code == 'h') {
      breaks += ' ';
      ++i;
    } else {
      breaks += '\\';
    }
  }
}

// `text` as shown: the text itself, `breaks`, or built in `out` (both kept from cue to
// cue: no allocation per line).
std::string_view ShownText(std::string_view text, std::string& breaks, std::string& out) {
  // A text with neither mark is its own breaks: no copy.
  size_t mark = FindEither(text, '{', '\\');
  std::string_view with_breaks = text;
  if (mark != std::string_view::npos) {
    BuildBreaks(text, mark, breaks);
    with_breaks = breaks;
  }
  // Without a '<' the tag removal keeps every byte: a '{' left in the
  // breaks has no '}' after it.
  if (with_breaks.find('<') == std::string_view::npos) return with_breaks;
  out.clear();
  AppendWithoutTags(with_breaks, out);
  return out;
}

// The commas of a line one after the other, found 64 bytes at a time: a
// Dialogue line's fields are a few bytes each, and a byte by byte search
// mispredicts at each one.
class Commas {
 public:
  // `s` lies inside bytes readable up to `readable_end`.
  Commas(std::string_view s, const char* readable_end) : s_(s), readable_end_(readable_end) {
    mask_ = MaskAt(0);
  }
  // The comma after the one last given, or npos.
  size_t Next() {
    while (mask_ == 0) {
      base_ += 64;
      if (base_ >= s_.size()) return std::string_view::npos;
      mask_ = MaskAt(base_);
    }
    const size_t at = base_ + static_cast<size_t>(std::countr_zero(mask_));
    mask_ &= mask_ - 1;
    return at;
  }

 private:
  uint64_t MaskAt(size_t base) const {
    const size_t left = s_.size() - base;
    if (readable_end_ - (s_.data() + base) >= 64) {
      // What lies past `s` is looked at but left out.
      const uint64_t mask = ByteMask64(s_.data() + base, ',');
      return left >= 64 ? mask : mask & ((uint64_t{1} << left) - 1);
    }
    uint64_t mask = 0;
    for (size_t i = base; i < s_.size(); ++i) mask |= uint64_t{s_[i] == ','} << (i - base);
    return mask;
  }

  std::string_view s_;
  const char* readable_end_;
  size_t base_ = 0;
  uint64_t mask_ = 0;
};

// A Dialogue line is one line: a count that falls short only of lines
// ended by a lone CR (the table then grows).
size_t LineCount(std::string_view text) { return CountByte(text, '\n') + 1; }

}  // namespace

void ReadAss(TimedScript& script) {
  const std::string_view text = script.Source();
  script.Reserve(LineCount(text));
  std::string breaks;
  std::string shown;
  StyleRuns runs;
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
    if (!StartsWithDialogue(line)) continue;

    // The fields before the text; only the times are kept.
    std::string_view rest = line.substr(9);
    std::string_view start_text;
    std::string_view end_text;
    size_t fields_before_text = 0;
    // Where each field before the text ends, then the two wanted picked.
    Commas commas(rest, text.data() + text.size());
    size_t field_ends[kMaxColumns];
    const size_t wanted = columns.count > 0 ? columns.count - 1 : 0;
    while (fields_before_text < wanted) {
      const size_t comma = commas.Next();
      if (comma == std::string_view::npos) break;
      field_ends[fields_before_text++] = comma;
    }
    const auto field = [&rest, &field_ends](size_t index) {
      const size_t begin = index == 0 ? 0 : field_ends[index - 1] + 1;
      return Trim(rest.substr(begin, field_ends[index] - begin));
    };
    if (columns.start < fields_before_text) start_text = field(columns.start);
    if (columns.end < fields_before_text) end_text = field(columns.end);
    if (fields_before_text > 0) rest.remove_prefix(field_ends[fields_before_text - 1] + 1);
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
    const std::string_view cue_text = CutCueText(rest);
    // A text with no mark, block or tag is shown as written: no copy, no
    // runs.
    if (!HasAnyOf(cue_text, '{', '\\', '<')) {
      script.AddCue(start, end, TrimRight(cue_text), lines.number());
      continue;
    }
    const std::string_view cue_shown = TrimRight(ShownText(cue_text, breaks, shown));
    runs.clear();
    AppendAssRuns(cue_text, cue_shown.size(), runs);
    script.AddCue(start, end, cue_shown, lines.number(), runs);
  }
}

TimedScript ReadAss(std::string_view text) {
  TimedScript script = TimedScript::Overwriting(base::TextBuffer(std::string(text)));
  ReadAss(script);
  return script;
}

}  // namespace script

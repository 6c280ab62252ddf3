// ASS and SSA: the Dialogue lines of the [Events] section, read through its
// Format line; the text is the last field and may hold commas. \N and \n
// break lines, \h is a space, {...} override blocks are removed. Comments
// and the other sections are skipped.
#include <algorithm>
#include <string>
#include <vector>

#include "script/cue_times.h"
#include "script/markup.h"
#include "script/text_lines.h"
#include "script/timed_script.h"

namespace script {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && AsciiLower(s.substr(0, prefix.size())) == prefix;
}

// The Format line's field names, lower case; ASS's own order when a file
// has none.
std::vector<std::string> FieldsOf(std::string_view format) {
  std::vector<std::string> fields;
  while (true) {
    const size_t comma = format.find(',');
    fields.push_back(AsciiLower(Trim(format.substr(0, comma))));
    if (comma == std::string_view::npos) return fields;
    format.remove_prefix(comma + 1);
  }
}

const std::vector<std::string>& DefaultFields() {
  static const std::vector<std::string> kFields =
      FieldsOf("Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text");
  return kFields;
}

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{') {
      const size_t close = text.find('}', i + 1);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    if (c == '\\' && i + 1 < text.size()) {
      const char code = text[i + 1];
      if (code == 'N' || code == 'n') {
        out += '\r';
        ++i;
        continue;
      }
      if (code == 'h') {
        out += ' ';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return WithoutTags(out);
}

}  // namespace

TimedScript ReadAss(std::string_view text) {
  TimedScript script;
  bool in_events = false;
  std::vector<std::string> fields = DefaultFields();
  for (LineCursor lines(text); !lines.done(); lines.Next()) {
    const std::string_view line = Trim(lines.line());
    if (line.starts_with('[')) {
      in_events = AsciiLower(line) == "[events]";
      continue;
    }
    if (!in_events) continue;
    if (StartsWithNoCase(line, "format:")) {
      fields = FieldsOf(line.substr(7));
      continue;
    }
    if (!StartsWithNoCase(line, "dialogue:")) continue;

    const auto field_at = [&](std::string_view name) {
      return static_cast<size_t>(std::find(fields.begin(), fields.end(), name) - fields.begin());
    };
    const size_t start_field = field_at("start");
    const size_t end_field = field_at("end");
    const size_t text_field = fields.size() - 1;  // always the last
    std::string_view rest = line.substr(9);
    std::vector<std::string_view> values;
    while (values.size() < text_field) {
      const size_t comma = rest.find(',');
      if (comma == std::string_view::npos) break;
      values.push_back(Trim(rest.substr(0, comma)));
      rest.remove_prefix(comma + 1);
    }
    values.push_back(rest);
    int64_t start = 0;
    int64_t end = 0;
    if (values.size() != fields.size() || start_field >= text_field || end_field >= text_field ||
        !ReadClockTime(values[start_field], start) || !ReadClockTime(values[end_field], end)) {
      script.AddBadBlock("'" + std::string(line) + "' is not a valid Dialogue line.",
                         lines.number());
      continue;
    }
    script.AddCue(start, end, TrimRight(ShownText(values[text_field])), lines.number());
  }
  return script;
}

}  // namespace script

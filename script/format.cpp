// Which format a script is, from its first lines.
#include <string>

#include "script/cue_times.h"
#include "script/text_lines.h"
#include "script/timed_script.h"

namespace script {

namespace {

bool IsTimingLine(std::string_view line) {
  int64_t start = 0;
  int64_t end = 0;
  return ReadTimingLine(line, start, end);
}

}  // namespace

Format DetectFormat(std::string_view text) {
  LineCursor lines(text);
  while (!lines.done() && IsBlank(lines.line())) lines.Next();
  if (lines.done()) return Format::kMicroDvd;
  const std::string_view first = Trim(lines.line());
  if (first.starts_with("WEBVTT") &&
      (first.size() == 6 || first[6] == ' ' || first[6] == '\t')) {
    return Format::kWebVtt;
  }
  const std::string section = AsciiLower(first);
  if (section == "[script info]" || section == "[events]") return Format::kAss;
  if (IsTimingLine(first)) return Format::kSubRip;
  if (IsDigits(first)) {
    lines.Next();
    if (!lines.done() && IsTimingLine(lines.line())) return Format::kSubRip;
  }
  return Format::kMicroDvd;
}

}  // namespace script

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

// SubRip when one of the first blocks has a time line as its first or
// second line, whatever stands before it (a cue number that is not plain
// digits, a stray line, a block with a bad time line).
constexpr int kBlocksLookedAt = 3;
// A MicroDVD script is one block as long as the file: looking stops here.
constexpr int kLinesLookedAt = 64;

bool HasSubRipTimeLine(LineCursor lines) {
  for (int block = 0; block < kBlocksLookedAt; ++block) {
    while (!lines.done() && IsBlank(lines.line())) lines.Next();
    for (int in_block = 0; !lines.done() && !IsBlank(lines.line()); ++in_block, lines.Next()) {
      if (lines.number() > kLinesLookedAt) return false;
      if (in_block < 2 && IsTimingLine(lines.line())) return true;
    }
  }
  return false;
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
  return HasSubRipTimeLine(lines) ? Format::kSubRip : Format::kMicroDvd;
}

}  // namespace script

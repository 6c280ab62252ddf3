#include "ui/text_wrap.h"

#include <algorithm>

namespace ui {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character after the one at `at`.
size_t NextCharacter(std::string_view text, size_t at) {
  ++at;
  while (at < text.size() && IsContinuationByte(text[at])) ++at;
  return at;
}

// Where the widest prefix of [begin, end) that fits ends: whole characters,
// at least one.
size_t FittingEnd(std::string_view text, size_t begin, size_t end, int width,
                  const MeasureRange& measure) {
  std::vector<size_t> ends;  // the end of each character
  for (size_t at = begin; at < end; at = NextCharacter(text, at)) {
    ends.push_back(std::min(NextCharacter(text, at), end));
  }
  // The widest prefix that fits, by halving: widths grow with the prefix.
  size_t fits = 0;  // characters known to fit
  size_t low = 1;
  size_t high = ends.size();
  while (low <= high) {
    const size_t mid = low + (high - low) / 2;
    if (measure(begin, ends[mid - 1]) <= width) {
      fits = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return ends[fits == 0 ? 0 : fits - 1];
}

void WrapLine(std::string_view text, TextRange line, int width, const MeasureRange& measure,
              std::vector<TextRange>& out) {
  if (measure(line.begin, line.end) <= width) {
    out.push_back(line);
    return;
  }
  const std::string_view within = text.substr(0, line.end);
  TextRange current;
  bool has_current = false;
  size_t start = line.begin;
  while (start <= line.end) {
    size_t end = within.find(' ', start);
    if (end == std::string_view::npos) end = line.end;
    TextRange word{start, end};
    start = end + 1;
    if (has_current) {
      if (measure(current.begin, word.end) <= width) {
        current.end = word.end;
        continue;
      }
      out.push_back(current);
    }
    // The word starts a line; one too wide on its own is cut into pieces.
    while (word.end - word.begin > 1 && measure(word.begin, word.end) > width) {
      const size_t cut = FittingEnd(text, word.begin, word.end, width, measure);
      if (cut >= word.end) break;
      out.push_back({word.begin, cut});
      word.begin = cut;
    }
    current = word;
    has_current = true;
  }
  out.push_back(current);
}

}  // namespace

std::vector<TextRange> WrapRanges(std::string_view text, int width, const MeasureRange& measure) {
  std::vector<TextRange> lines;
  size_t begin = 0;
  for (;;) {
    size_t end = begin;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    WrapLine(text, {begin, end}, width, measure, lines);
    if (end >= text.size()) break;
    begin = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::vector<std::string> WrapLines(const std::string& text, int width, const MeasureWidth& measure) {
  const std::string_view all = text;
  std::vector<std::string> lines;
  for (const TextRange& range :
       WrapRanges(all, width, [&](size_t begin, size_t end) {
         return measure(std::string(all.substr(begin, end - begin)));
       })) {
    lines.emplace_back(all.substr(range.begin, range.end - range.begin));
  }
  return lines;
}

}  // namespace ui

#include "ui/text_wrap.h"

#include <cstddef>

#include "ui/label.h"

namespace ui {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character after the one at `at`.
size_t NextCharacter(std::string_view text, size_t at) {
  ++at;
  while (at < text.size() && IsContinuationByte(text[at])) ++at;
  return at;
}

// How many bytes of `word` fit in `width`: whole characters, at least one.
size_t FittingPrefix(std::string_view word, int width, const MeasureWidth& measure) {
  std::vector<size_t> ends;  // the end of each character
  for (size_t at = 0; at < word.size(); at = NextCharacter(word, at)) {
    ends.push_back(NextCharacter(word, at));
  }
  // The widest prefix that fits, by halving: widths grow with the prefix.
  size_t fits = 0;  // characters known to fit
  size_t low = 1;
  size_t high = ends.size();
  while (low <= high) {
    const size_t mid = low + (high - low) / 2;
    if (measure(std::string(word.substr(0, ends[mid - 1]))) <= width) {
      fits = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return ends[fits == 0 ? 0 : fits - 1];
}

void WrapLine(const std::string& line, int width, const MeasureWidth& measure,
              std::vector<std::string>& out) {
  if (measure(line) <= width) {
    out.push_back(line);
    return;
  }
  std::string current;
  bool has_current = false;
  size_t start = 0;
  while (start <= line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(start, end - start);
    start = end + 1;
    if (has_current) {
      std::string joined = current + ' ' + word;
      if (measure(joined) <= width) {
        current = std::move(joined);
        continue;
      }
      out.push_back(std::move(current));
    }
    // The word starts a line; one too wide on its own is cut into pieces.
    while (measure(word) > width && word.size() > 1) {
      const size_t cut = FittingPrefix(word, width, measure);
      if (cut >= word.size()) break;
      out.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    current = std::move(word);
    has_current = true;
  }
  out.push_back(std::move(current));
}

}  // namespace

std::vector<std::string> WrapLines(const std::string& text, int width, const MeasureWidth& measure) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLabelLines(text)) WrapLine(line, width, measure, lines);
  return lines;
}

}  // namespace ui

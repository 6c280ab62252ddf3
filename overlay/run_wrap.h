#pragma once
// Wrapping a cue whose letters differ in width by their run (italic, bold):
// the lines as byte ranges of the text, each measured piece by piece, so a
// word split across runs still wraps as one word. The same breaks as
// ui::WrapLines: the text's own lines (CR, LF, CR LF), broken at spaces
// (the space dropped), a word too wide alone cut between characters.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace telvora {

struct TextRange {
  size_t begin = 0;
  size_t end = 0;
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// Width in pixels of the text's bytes [begin, end), on one line.
using MeasureRange = std::function<int(size_t begin, size_t end)>;

std::vector<TextRange> WrapRanges(std::string_view text, int width, const MeasureRange& measure);

}  // namespace telvora

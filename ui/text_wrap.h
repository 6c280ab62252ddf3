#pragma once
// Breaks text into the lines it takes within a width, measured by the
// caller's font (the backend's text measure), so every platform wraps a cue
// the same way.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Width in pixels of one line of text.
using MeasureWidth = std::function<int(const std::string& line)>;

// The text's own lines (CR, LF or CR LF, as a label breaks them), each one
// that is wider than `width` broken at spaces (the space at a break is
// dropped); a word wider than `width` on its own is cut between characters
// (never inside a UTF-8 sequence), at least one character a line.
std::vector<std::string> WrapLines(const std::string& text, int width, const MeasureWidth& measure);

// The same lines as byte ranges of the text, for a text whose stretches
// measure differently (a word split across two fonts still wraps as one).
struct TextRange {
  size_t begin = 0;
  size_t end = 0;
  friend bool operator==(const TextRange&, const TextRange&) = default;
};
// Width in pixels of the text's bytes [begin, end), on one line.
using MeasureRange = std::function<int(size_t begin, size_t end)>;
std::vector<TextRange> WrapRanges(std::string_view text, int width, const MeasureRange& measure);

}  // namespace ui

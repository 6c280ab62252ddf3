#pragma once
// Breaks text into the lines it takes within a width, measured by the
// caller's font (the backend's text measure), so every platform wraps a cue
// the same way.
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

}  // namespace ui

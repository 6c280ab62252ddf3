#pragma once
// MicroDVD's frame-rate line: a first line `{1}{1}23.976` (start and end
// frames of 0 or 1, the text only a number from 1 to 200 with either
// decimal separator) states the film's frame rate and is not a cue.
#include <optional>
#include <string>
#include <string_view>

namespace script {

// The number as written, when `first_line` is a frame-rate line.
std::optional<std::string> FrameRateOf(std::string_view first_line);

}  // namespace script

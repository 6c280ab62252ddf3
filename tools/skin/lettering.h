#pragma once
// Capital letters drawn as strokes, for engraved labels and small print.
#include <string_view>

#include "tools/skin/shape.h"

namespace telvora::skin {

struct TextStyle {
  double cap_height = 10;
  double stroke = 1.2;
  // Extra room between letters, in cap heights.
  double tracking = 0.28;
};

// `text` (A-Z, space) laid out with its top-left corner at `at`.
Shape Lettering(std::string_view text, Vec2 at, const TextStyle& style);
double LetteringWidth(std::string_view text, const TextStyle& style);

}  // namespace telvora::skin

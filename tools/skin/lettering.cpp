/*
 * Turns text into one Shape made of pen strokes. GlyphFor supplies each letter's paths in units of
 * the cap height; Lettering scales them, moves them to the pen position and hands them all to
 * Strokes together. LetteringWidth adds up the same advances without drawing, so a change to the
 * spacing must be made in both. Lower-case letters and digits have no glyph and leave only a gap.
 */
#include "tools/skin/lettering.h"

#include <algorithm>
#include <vector>

namespace telvora::skin {
namespace {

using Line = std::vector<Vec2>;

// `width` is the advance before tracking, measured between path centres, so the stroke's thickness
// is not in it. Each Line is one unbroken pen path.
struct Glyph {
  double width = 0;
  std::vector<Line> lines;
};

// Each glyph sits in a box one unit tall (0 at the top, 1 on the baseline).
Glyph GlyphFor(char letter) {
  // Shared centre of the round letters C, G, O and Q; with a horizontal radius of 0.38 they start
  // at x = 0 and reach 0.76.
  const Vec2 c{0.38, 0.5};
  switch (letter) {
    case 'A': return {0.7, {{{0, 1}, {0.35, 0}, {0.7, 1}}, {{0.13, 0.64}, {0.57, 0.64}}}};
    case 'B':
      // One path: from the waist up the stem, round the upper bowl back to the waist, down the
      // stem and round the lower bowl.
      return {0.64,
              {{{0, 0.48}, {0, 0}, {0.42, 0}, {0.56, 0.07}, {0.6, 0.24}, {0.55, 0.4}, {0.4, 0.48}, {0, 0.48}, {0, 1},
                {0.44, 1}, {0.6, 0.92}, {0.64, 0.74}, {0.58, 0.56}, {0.4, 0.48}}}};
    case 'C': return {0.72, {Arc(c, 0.38, 0.5, 40, 320)}};
    case 'D':
      return {0.68, {{{0, 0}, {0.32, 0}, {0.58, 0.14}, {0.68, 0.5}, {0.58, 0.86}, {0.32, 1}, {0, 1}, {0, 0}}}};
    case 'E': return {0.58, {{{0.58, 0}, {0, 0}, {0, 1}, {0.58, 1}}, {{0, 0.5}, {0.48, 0.5}}}};
    case 'F': return {0.56, {{{0.56, 0}, {0, 0}, {0, 1}}, {{0, 0.5}, {0.46, 0.5}}}};
    case 'G': {
      Line bowl = Arc(c, 0.38, 0.5, 40, 360);
      // Carries the bowl on to the right end of the bar, so the two paths meet without a gap.
      bowl.push_back({0.76, 0.55});
      return {0.76, {bowl, {{0.76, 0.55}, {0.44, 0.55}}}};
    }
    case 'H': return {0.64, {{{0, 0}, {0, 1}}, {{0.64, 0}, {0.64, 1}}, {{0, 0.5}, {0.64, 0.5}}}};
    // A single upright has no width of its own; the space after it comes from tracking alone.
    case 'I': return {0, {{{0, 0}, {0, 1}}}};
    case 'J': return {0.5, {{{0.5, 0}, {0.5, 0.72}, {0.44, 0.9}, {0.28, 1}, {0.1, 0.94}, {0, 0.8}}}};
    case 'K': return {0.62, {{{0, 0}, {0, 1}}, {{0.62, 0}, {0, 0.62}}, {{0.2, 0.44}, {0.64, 1}}}};
    case 'L': return {0.56, {{{0, 0}, {0, 1}, {0.56, 1}}}};
    case 'M': return {0.8, {{{0, 1}, {0, 0}, {0.4, 0.66}, {0.8, 0}, {0.8, 1}}}};
    case 'N': return {0.64, {{{0, 1}, {0, 0}, {0.64, 1}, {0.64, 0}}}};
    case 'O': return {0.76, {Arc(c, 0.38, 0.5, 0, 360)}};
    case 'P': return {0.62, {{{0, 1}, {0, 0}, {0.4, 0}, {0.57, 0.08}, {0.62, 0.26}, {0.57, 0.44}, {0.4, 0.52}, {0, 0.52}}}};
    case 'Q': return {0.78, {Arc(c, 0.38, 0.5, 0, 360), {{0.46, 0.7}, {0.8, 1.04}}}};
    case 'R':
      return {0.64,
              {{{0, 1}, {0, 0}, {0.4, 0}, {0.57, 0.08}, {0.62, 0.26}, {0.57, 0.44}, {0.4, 0.52}, {0, 0.52}},
               {{0.34, 0.52}, {0.64, 1}}}};
    case 'S':
      return {0.62,
              {{{0.6, 0.12}, {0.44, 0}, {0.18, 0}, {0.03, 0.11}, {0.03, 0.32}, {0.2, 0.45}, {0.44, 0.53},
                {0.61, 0.66}, {0.61, 0.87}, {0.45, 1}, {0.17, 1}, {0, 0.88}}}};
    case 'T': return {0.7, {{{0, 0}, {0.7, 0}}, {{0.35, 0}, {0.35, 1}}}};
    case 'U': return {0.64, {{{0, 0}, {0, 0.7}, {0.08, 0.92}, {0.32, 1}, {0.56, 0.92}, {0.64, 0.7}, {0.64, 0}}}};
    case 'V': return {0.7, {{{0, 0}, {0.35, 1}, {0.7, 0}}}};
    case 'W': return {0.92, {{{0, 0}, {0.23, 1}, {0.46, 0.3}, {0.69, 1}, {0.92, 0}}}};
    case 'X': return {0.64, {{{0, 0}, {0.64, 1}}, {{0.64, 0}, {0, 1}}}};
    case 'Y': return {0.7, {{{0, 0}, {0.35, 0.5}, {0.7, 0}}, {{0.35, 0.5}, {0.35, 1}}}};
    case 'Z': return {0.64, {{{0, 0}, {0.64, 0}, {0, 1}, {0.64, 1}}}};
    default: return {0.45, {}};  // space and anything unknown
  }
}

}  // namespace

double LetteringWidth(std::string_view text, const TextStyle& style) {
  double width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    width += GlyphFor(text[i]).width * style.cap_height;
    // Tracking goes between letters only. "AI" with cap height 10 and tracking 0.28 measures 7 +
    // 2.8 + 0 = 9.8; empty text measures 0.
    if (i + 1 < text.size()) width += style.tracking * style.cap_height;
  }
  return width;
}

Shape Lettering(std::string_view text, Vec2 at, const TextStyle& style) {
  std::vector<Line> lines;
  double x = at.x;
  for (char letter : text) {
    const Glyph glyph = GlyphFor(letter);
    for (const Line& line : glyph.lines) {
      Line placed;
      for (const Vec2& p : line) placed.push_back({x + p.x * style.cap_height, at.y + p.y * style.cap_height});
      lines.push_back(std::move(placed));
    }
    // The pen also moves on after the last letter, which has no effect as nothing is placed there.
    x += (glyph.width + style.tracking) * style.cap_height;
  }
  // Blank or empty text has no paths, so a single point at the start keeps the list given to
  // Strokes from being empty.
  if (lines.empty()) lines.push_back({at});
  return Strokes(std::move(lines), style.stroke);
}

}  // namespace telvora::skin

#pragma once
// Measures of a cue on a grab of the screen (0xRRGGBB pixels, row by row),
// the same on every backend: where the letters are, and how wide their
// outline is where a row crosses from the background onto a letter.
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "ui/geometry.h"

namespace cue_pixels {

struct Grab {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The smallest rectangle holding every pixel of `rgb`; empty if none.
inline ui::Rect BoundsOf(const Grab& grab, uint32_t rgb) {
  int left = grab.width, top = grab.height, right = -1, bottom = -1;
  for (int y = 0; y < grab.height; ++y) {
    for (int x = 0; x < grab.width; ++x) {
      if (grab.at(x, y) != rgb) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

inline int Count(const Grab& grab, uint32_t rgb) {
  return static_cast<int>(std::count(grab.pixels.begin(), grab.pixels.end(), rgb));
}

// How much of `c` is `outline` where letters of `letter` are smoothed over
// it (1: all outline, 0: all letter), by the channel they differ most in.
inline double OutlineShare(uint32_t c, uint32_t outline, uint32_t letter) {
  int best = 0;
  double share = 0;
  for (const int shift : {16, 8, 0}) {
    const int o = static_cast<int>(outline >> shift & 0xFF);
    const int l = static_cast<int>(letter >> shift & 0xFF);
    const int v = static_cast<int>(c >> shift & 0xFF);
    if (std::abs(o - l) <= best) continue;
    best = std::abs(o - l);
    share = std::clamp(static_cast<double>(v - l) / (o - l), 0.0, 1.0);
  }
  return share;
}

// How often each width (to the nearest pixel) of the outline is met along a
// row from `background` to a letter (the outside of a letter's upright
// stroke). The letters' pixel next to it counts for the share of outline
// in it, as the system may smooth the letters' edges over the outline.
inline std::vector<int> OutlineWidths(const Grab& grab, uint32_t background, uint32_t outline,
                                      uint32_t letter) {
  std::vector<int> counts(64, 0);
  const auto is_letter = [&](uint32_t c) { return c != background && c != outline; };
  for (int y = 0; y < grab.height; ++y) {
    int x = 0;
    while (x < grab.width) {
      if (grab.at(x, y) != outline) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < grab.width && grab.at(x, y) == outline) ++x;
      const int run = x - start;
      const uint32_t before = start > 0 ? grab.at(start - 1, y) : background;
      const uint32_t after = x < grab.width ? grab.at(x, y) : background;
      double width = -1;
      if (before == background && is_letter(after)) width = run + OutlineShare(after, outline, letter);
      if (is_letter(before) && after == background) width = run + OutlineShare(before, outline, letter);
      const int rounded = static_cast<int>(width + 0.5);
      if (width >= 0 && rounded < static_cast<int>(counts.size())) ++counts[rounded];
    }
  }
  return counts;
}

// The most common of them; 0 when no row crosses an outline.
inline int OutlineWidth(const Grab& grab, uint32_t background, uint32_t outline, uint32_t letter) {
  const std::vector<int> counts = OutlineWidths(grab, background, outline, letter);
  const auto most = std::max_element(counts.begin(), counts.end());
  return *most == 0 ? 0 : static_cast<int>(most - counts.begin());
}

// How many bands of rows hold `rgb` (a line of letters each), gaps between
// them at least `gap` rows high.
inline int Bands(const Grab& grab, uint32_t rgb, int gap) {
  int bands = 0;
  int empty_run = gap;
  for (int y = 0; y < grab.height; ++y) {
    bool any = false;
    for (int x = 0; x < grab.width && !any; ++x) any = grab.at(x, y) == rgb;
    if (any) {
      if (empty_run >= gap) ++bands;
      empty_run = 0;
    } else {
      ++empty_run;
    }
  }
  return bands;
}

// The mean column of `rgb`'s pixels in the top and in the bottom quarter of
// their rows: how far the letters lean to the right.
inline double Lean(const Grab& grab, uint32_t rgb) {
  const ui::Rect ink = BoundsOf(grab, rgb);
  const auto mean_x = [&](int from, int to) {
    double sum = 0;
    int count = 0;
    for (int y = from; y < to; ++y) {
      for (int x = ink.left; x < ink.Right(); ++x) {
        if (grab.at(x, y) == rgb) {
          sum += x;
          ++count;
        }
      }
    }
    return count > 0 ? sum / count : 0.0;
  };
  const int quarter = ink.height / 4;
  return mean_x(ink.top, ink.top + quarter) - mean_x(ink.Bottom() - quarter, ink.Bottom());
}

// The longest row of `rgb` without a break, over every row of the grab.
inline int LongestRow(const Grab& grab, uint32_t rgb) {
  int longest = 0;
  for (int y = 0; y < grab.height; ++y) {
    int length = 0;
    for (int x = 0; x < grab.width; ++x) {
      length = grab.at(x, y) == rgb ? length + 1 : 0;
      longest = std::max(longest, length);
    }
  }
  return longest;
}

}  // namespace cue_pixels

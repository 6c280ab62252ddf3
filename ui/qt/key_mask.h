#pragma once
// The shape of a colour-keyed window: every pixel not of the key colour, as
// one rectangle per horizontal run, row by row from the top and left to
// right in each row (the banded order X shapes take as they are).
#include <cstdint>
#include <vector>

#include "ui/geometry.h"

namespace ui::qt {

// `pixels`: `height` rows of 0xAARRGGBB, `stride` pixels apart; the alpha
// byte is ignored.
std::vector<Rect> RunsNotOfColor(const uint32_t* pixels, int width, int height, int stride,
                                 Color key);

}  // namespace ui::qt

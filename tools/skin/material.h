#pragma once
// Surface paints: a vertical colour ramp, brushed-metal grain and a lit bevel
// along the outline (light from the top left), all from fixed formulas so
// every run gives the same pixels.
#include <cstdint>

#include "tools/skin/raster.h"

namespace telvora::skin {

enum class Grain { kNone, kHorizontal, kConcentric };

struct Material {
  Rgb top;
  Rgb bottom;
  // The ramp runs from `top` at y = ramp_top to `bottom` at y = ramp_bottom.
  double ramp_top = 0;
  double ramp_bottom = 1;
  // Width of the lit edge in pixels, and its height: above 0 the surface
  // bulges towards the viewer, below 0 it is pressed in.
  double bevel = 0;
  double relief = 0;
  Grain grain = Grain::kNone;
  double grain_strength = 0;
  Vec2 grain_centre;
  uint32_t seed = 1;
};

Paint Surface(const Material& material);

// Smooth deterministic noise in -1..1 with features about one unit apart.
double ValueNoise(double x, double y, uint32_t seed);

}  // namespace telvora::skin

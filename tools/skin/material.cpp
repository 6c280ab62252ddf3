/*
 * Computes a surface's colour at a sample point in three steps: vertical ramp, then grain, then
 * edge light. The grain comes from hashed grid coordinates and a seed, with no stored random
 * state, so samples can be evaluated in any order.
 */
#include "tools/skin/material.h"

#include <algorithm>
#include <cmath>

namespace telvora::skin {
namespace {

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

double Lattice(int32_t x, int32_t y, uint32_t seed) {
  const uint32_t h = Hash(static_cast<uint32_t>(x) * 0x9E3779B1U ^ Hash(static_cast<uint32_t>(y) + seed));
  // Maps the low 16 bits to -1..1: 0 gives -1 and 65535 gives 1.
  return (h & 0xFFFFU) / 32767.5 - 1.0;
}

// The slope is zero at 0 and 1, so neighbouring noise cells meet without a crease.
double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Light comes from the top left, slightly more from above.
constexpr Vec2 kTowardsLight{-0.55, -0.835};

}  // namespace

double ValueNoise(double x, double y, uint32_t seed) {
  // floor keeps negative positions right: -0.25 falls in cell -1 with fraction 0.75.
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const auto ix = static_cast<int32_t>(fx);
  const auto iy = static_cast<int32_t>(fy);
  const double tx = Smooth(x - fx);
  const double ty = Smooth(y - fy);
  const double top = Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * tx;
  const double bottom =
      Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

Paint Surface(const Material& m) {
  return [m](const Sample& s) {
    const double span = m.ramp_bottom - m.ramp_top;
    // A ramp of no height would divide by zero, so it uses the top colour.
    const double t = span != 0 ? std::clamp((s.at.y - m.ramp_top) / span, 0.0, 1.0) : 0.0;
    Rgb c = Mix(m.top, m.bottom, t);

    double grain = 0;
    if (m.grain == Grain::kHorizontal) {
      // Long streaks along x, changing quickly from row to row.
      grain = 0.7 * ValueNoise(s.at.x / 45.0, s.at.y * 1.7, m.seed) +
              0.3 * ValueNoise(s.at.x / 9.0, s.at.y * 3.1, m.seed + 7);
    } else if (m.grain == Grain::kConcentric) {
      const Vec2 d = s.at - m.grain_centre;
      const double radius = Length(d);
      // Angle times radius is a length along the circle, which keeps streaks equally long at every
      // radius.
      const double around = std::atan2(d.y, d.x) * radius;
      grain = 0.7 * ValueNoise(around / 40.0, radius * 1.6, m.seed) +
              0.3 * ValueNoise(around / 8.0, radius * 2.9, m.seed + 7);
    }
    c = {c.r + grain * m.grain_strength, c.g + grain * m.grain_strength, c.b + grain * m.grain_strength};

    if (m.bevel > 0 && s.distance > -m.bevel) {
      // Distance is negative inside the shape. With a bevel of 2.2, a point 1.1 inside gets 0.5,
      // and the outline gets 1.
      const double nearness = 1.0 - std::clamp(-s.distance / m.bevel, 0.0, 1.0);
      // The sign of k picks white or black, so a negative relief swaps the lit and shaded edges.
      const double k = m.relief * std::pow(nearness, 1.4) * Dot(s.normal, kTowardsLight);
      c = k > 0 ? Mix(c, {255, 255, 255}, std::min(k, 1.0)) : Mix(c, {0, 0, 0}, std::min(-k, 1.0));
    }
    return c;
  };
}

}  // namespace telvora::skin

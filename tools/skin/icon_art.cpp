#include "tools/skin/icon_art.h"

#include "tools/skin/material.h"

namespace telvora::skin {
namespace {

IconImage DrawIcon(int size) {
  const double k = size / 32.0;
  const auto at = [k](Box b) { return Box{b.left * k, b.top * k, b.right * k, b.bottom * k}; };

  const Shape tile = RoundedRect(at({1, 1, 31, 31}), 6.5 * k);
  Canvas canvas(size, size, {120, 20, 30});
  Material red;
  red.top = {196, 48, 56};
  red.bottom = {96, 12, 22};
  red.ramp_top = 1 * k;
  red.ramp_bottom = 31 * k;
  red.bevel = 2.2 * k;
  red.relief = 0.5;
  canvas.Fill(tile, Surface(red));

  Material screen;
  screen.top = {252, 242, 228};
  screen.bottom = {226, 200, 184};
  screen.ramp_top = 5 * k;
  screen.ramp_bottom = 23 * k;
  canvas.Fill(RoundedRect(at({4.5, 5.5, 27.5, 23.5}), 2 * k), Solid({60, 10, 18}));
  canvas.Fill(RoundedRect(at({5.5, 6.5, 26.5, 22.5}), 1.5 * k), Surface(screen));

  // Two lines of subtitle at full size, one when small.
  const Shape subtitle = size >= 32 ? Join(RoundedRect(at({8, 12, 24, 14.8}), 1.2), RoundedRect(at({11, 17.4, 21, 20.2}), 1.2))
                                    : RoundedRect(at({8, 14, 24, 19}), 0.8);
  canvas.Fill(Grown(subtitle, size >= 32 ? 0.9 : 0.6), Solid({0, 0, 0}));
  canvas.Fill(subtitle, Solid({255, 226, 30}));
  if (size >= 32) {
    for (int i = 0; i < 5; ++i) {
      const double x = 6.5 + i * 4.4;
      canvas.Fill(RoundedRect({x, 25.5, x + 2.8, 28}, 0.6), Solid({250, 226, 210}));
    }
  }

  IconImage icon{canvas.Quantized(), {}};
  const AlphaMap alpha = AlphaMap::Of(tile, size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) icon.alpha.push_back(static_cast<uint8_t>(alpha.At(x, y) * 255.0 + 0.5));
  }
  return icon;
}

}  // namespace

std::vector<IconImage> DrawIcons() { return {DrawIcon(32), DrawIcon(16)}; }

}  // namespace telvora::skin

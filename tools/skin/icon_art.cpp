/*
 * Renders one design, laid out on a 32-unit square, either as pixels with separate alpha or as SVG
 * text. DrawIcon scales the shared constants to the wanted size and paints from back to front,
 * while IconSvg prints the same constants unscaled in the same order. A changed position or colour
 * therefore reaches both outputs. Some small-size measures are written straight into DrawIcon and
 * affect only icons under 32 px.
 */
#include "tools/skin/icon_art.h"

#include <cstdio>
#include <string>

#include "tools/skin/material.h"

namespace telvora::skin {
namespace {

// The icon's drawing on a 32-unit square, for every size and for the SVG.
constexpr Box kTile{1, 1, 31, 31};
constexpr double kTileRadius = 6.5;
constexpr Rgb kTileFill{120, 20, 30};
constexpr Rgb kRedTop{196, 48, 56};
constexpr Rgb kRedBottom{96, 12, 22};
constexpr Box kScreenFrame{4.5, 5.5, 27.5, 23.5};
constexpr double kScreenFrameRadius = 2;
constexpr Rgb kScreenFrameColour{60, 10, 18};
constexpr Box kScreen{5.5, 6.5, 26.5, 22.5};
constexpr double kScreenRadius = 1.5;
constexpr Rgb kScreenTop{252, 242, 228};
constexpr Rgb kScreenBottom{226, 200, 184};
constexpr double kScreenRampTop = 5;
constexpr double kScreenRampBottom = 23;
// Two lines of subtitle from 32 px up, one when small.
constexpr Box kSubtitleLines[] = {{8, 12, 24, 14.8}, {11, 17.4, 21, 20.2}};
constexpr double kSubtitleRadius = 1.2;
constexpr double kSubtitleOutline = 0.9;
constexpr Box kSmallSubtitle{8, 14, 24, 19};
constexpr Rgb kSubtitleColour{255, 226, 30};
constexpr Rgb kOutlineColour{0, 0, 0};
// The film's perforations along the bottom, from 32 px up.
constexpr int kHoles = 5;
constexpr double kFirstHole = 6.5;
constexpr double kHoleStep = 4.4;
// Left is 0 because HoleAt adds the horizontal position. The fifth hole starts at 6.5 + 4 * 4.4 =
// 24.1 and ends at 26.9, inside the tile's right edge at 31.
constexpr Box kHole{0, 25.5, 2.8, 28};
constexpr double kHoleRadius = 0.6;
constexpr Rgb kHoleColour{250, 226, 210};

Box HoleAt(int i) {
  const double x = kFirstHole + i * kHoleStep;
  return {x + kHole.left, kHole.top, x + kHole.right, kHole.bottom};
}

IconImage DrawIcon(int size) {
  // Pixels per drawing unit: 0.5 for the 16 px icon, 1.5 for 48 px. Lengths and ramp ends must be
  // scaled along with the boxes.
  const double k = size / 32.0;
  const auto at = [k](Box b) { return Box{b.left * k, b.top * k, b.right * k, b.bottom * k}; };

  const Shape tile = RoundedRect(at(kTile), kTileRadius * k);
  // The canvas starts in a dark red, so the corners outside the tile hold a related colour; the
  // alpha made from the tile's shape hides them.
  Canvas canvas(size, size, kTileFill);
  Material red;
  red.top = kRedTop;
  red.bottom = kRedBottom;
  red.ramp_top = kTile.top * k;
  red.ramp_bottom = kTile.bottom * k;
  red.bevel = 2.2 * k;
  red.relief = 0.5;
  canvas.Fill(tile, Surface(red));

  Material screen;
  screen.top = kScreenTop;
  screen.bottom = kScreenBottom;
  screen.ramp_top = kScreenRampTop * k;
  screen.ramp_bottom = kScreenRampBottom * k;
  canvas.Fill(RoundedRect(at(kScreenFrame), kScreenFrameRadius * k), Solid(kScreenFrameColour));
  canvas.Fill(RoundedRect(at(kScreen), kScreenRadius * k), Surface(screen));

  const bool large = size >= 32;
  // The small box becomes 8 by 2.5 pixels at size 16. Its radius of 0.8 and the outline of 0.6
  // below are in pixels already, so they are not multiplied by k.
  const Shape subtitle =
      large ? Join(RoundedRect(at(kSubtitleLines[0]), kSubtitleRadius * k),
                   RoundedRect(at(kSubtitleLines[1]), kSubtitleRadius * k))
            : RoundedRect(at(kSmallSubtitle), 0.8);
  // The grown shape goes down first; the yellow fill then covers its middle and leaves a black
  // rim.
  canvas.Fill(Grown(subtitle, large ? kSubtitleOutline * k : 0.6), Solid(kOutlineColour));
  canvas.Fill(subtitle, Solid(kSubtitleColour));
  if (large) {
    for (int i = 0; i < kHoles; ++i) {
      canvas.Fill(RoundedRect(at(HoleAt(i)), kHoleRadius * k), Solid(kHoleColour));
    }
  }

  IconImage icon{canvas.Quantized(), {}};
  const AlphaMap alpha = AlphaMap::Of(tile, size, size);
  for (int y = 0; y < size; ++y) {
    // Coverage becomes a byte rounded to nearest, so 0.5 gives 128. Rows run from the top, the
    // order in which the file writers index alpha.
    for (int x = 0; x < size; ++x) icon.alpha.push_back(static_cast<uint8_t>(alpha.At(x, y) * 255.0 + 0.5));
  }
  return icon;
}

std::string Colour(Rgb c) {
  // Room for exactly the hash sign, six digits and the closing null, so each component must lie in
  // 0..255. kRedTop {196, 48, 56} gives #c43038.
  char text[8];
  std::snprintf(text, sizeof(text), "#%02x%02x%02x", static_cast<unsigned>(c.r),
                static_cast<unsigned>(c.g), static_cast<unsigned>(c.b));
  return text;
}

std::string Number(double v) {
  char text[32];
  // Six significant digits hide binary rounding: 14.8 - 12 prints as 2.8, without a tail of stray
  // decimals.
  std::snprintf(text, sizeof(text), "%g", v);
  return text;
}

std::string Rect(Box b, double radius, const std::string& fill) {
  return "  <rect x=\"" + Number(b.left) + "\" y=\"" + Number(b.top) + "\" width=\"" +
         Number(b.right - b.left) + "\" height=\"" + Number(b.bottom - b.top) + "\" rx=\"" +
         Number(radius) + "\" fill=\"" + fill + "\"/>\n";
}

// With userSpaceOnUse, `from` and `to` are drawing units rather than fractions of the filled box.
// The screen's ramp can thus run from 5 to 23 although its box spans 6.5 to 22.5, as in DrawIcon.
std::string Ramp(const char* id, Rgb top, Rgb bottom, double from, double to) {
  return "    <linearGradient id=\"" + std::string(id) +
         "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + Number(from) + "\" x2=\"0\" y2=\"" +
         Number(to) + "\">\n      <stop offset=\"0\" stop-color=\"" + Colour(top) +
         "\"/>\n      <stop offset=\"1\" stop-color=\"" + Colour(bottom) +
         "\"/>\n    </linearGradient>\n";
}

Box GrownBox(Box b, double by) { return {b.left - by, b.top - by, b.right + by, b.bottom + by}; }

}  // namespace

std::vector<IconImage> DrawIcons() { return {DrawIcon(32), DrawIcon(16)}; }

IconImage DrawIconOfSize(int size) { return DrawIcon(size); }

std::string IconSvg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
      "  <defs>\n" +
      Ramp("tile", kRedTop, kRedBottom, kTile.top, kTile.bottom) +
      Ramp("screen", kScreenTop, kScreenBottom, kScreenRampTop, kScreenRampBottom) +
      "  </defs>\n";
  svg += Rect(kTile, kTileRadius, "url(#tile)");
  svg += Rect(kScreenFrame, kScreenFrameRadius, Colour(kScreenFrameColour));
  svg += Rect(kScreen, kScreenRadius, "url(#screen)");
  for (const Box& line : kSubtitleLines) {
    // The radius grows with the box, 1.2 + 0.9 = 2.1, to keep the rim equally wide round the
    // corners. Both outlines come before both yellow lines, so an outline cannot cover a
    // neighbouring line.
    svg += Rect(GrownBox(line, kSubtitleOutline), kSubtitleRadius + kSubtitleOutline,
                Colour(kOutlineColour));
  }
  for (const Box& line : kSubtitleLines) svg += Rect(line, kSubtitleRadius, Colour(kSubtitleColour));
  for (int i = 0; i < kHoles; ++i) svg += Rect(HoleAt(i), kHoleRadius, Colour(kHoleColour));
  svg += "</svg>\n";
  return svg;
}

}  // namespace telvora::skin

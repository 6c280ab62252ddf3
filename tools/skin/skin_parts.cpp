/*
 * Supplies the material presets and drawing steps that the panel's parts share. The material
 * functions just fill in fields, which callers may change before painting. The drawing functions
 * work straight on the given canvas, with shadows and glows built in a temporary AlphaMap of its
 * size, so calls must run from back to front.
 */
#include "tools/skin/skin_parts.h"

#include <algorithm>

namespace telvora::skin::parts {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// How far a pressed symbol moves with the button.
constexpr Vec2 kPressShift{0.6, 0.7};

}  // namespace

// The arguments top and bottom are the rows where the ramp starts and ends, while m.top and
// m.bottom are colours.
Material Steel(double top, double bottom, uint32_t seed) {
  Material m;
  m.top = {218, 220, 226};
  m.bottom = {126, 128, 138};
  m.ramp_top = top;
  m.ramp_bottom = bottom;
  m.bevel = 3;
  m.relief = 0.6;
  m.grain = Grain::kHorizontal;
  m.grain_strength = 7;
  m.seed = seed;
  return m;
}

Material SteelDisc(Vec2 centre, double top, double bottom, uint32_t seed) {
  Material m = Steel(top, bottom, seed);
  m.grain = Grain::kConcentric;
  m.grain_centre = centre;
  m.grain_strength = 9;
  return m;
}

Material Anodized(double top, double bottom) {
  Material m;
  m.top = {122, 22, 32};
  m.bottom = {62, 8, 16};
  m.ramp_top = top;
  m.ramp_bottom = bottom;
  m.bevel = 3;
  m.relief = -0.55;
  return m;
}

// The shadow also darkens the shape's own area, so paint the shape after this.
void DropShadow(Canvas& canvas, const Shape& shape, int dx, int dy, int blur, double strength) {
  AlphaMap shadow = AlphaMap::Of(shape, canvas.width(), canvas.height());
  shadow.Blur(blur);
  Tint(canvas, shadow, kBlack, strength, dx, dy);
}

void InnerShadow(Canvas& canvas, const Shape& inside, int blur, double strength, int dx, int dy) {
  const Box b = inside.bounds();
  // A block with a hole is blurred until its shade creeps over the hole's edge. Moving the hole by
  // (1, 1) leaves more shade at the top and left. The margin of 30 must exceed the blur's reach, 3
  // * 2 = 6 pixels at radius 2, or the block's outer edge would thin the shade.
  const Shape surround = Subtract(Rectangle({b.left - 30, b.top - 30, b.right + 30, b.bottom + 30}),
                                  Moved(inside, {static_cast<double>(dx), static_cast<double>(dy)}));
  AlphaMap shade = AlphaMap::Of(surround, canvas.width(), canvas.height());
  shade.Blur(blur);
  // Takes off the shade that lies outside the shape.
  shade.MultiplyBy(AlphaMap::Of(inside, canvas.width(), canvas.height()));
  Tint(canvas, shade, kBlack, strength);
}

void RoundButton(Canvas& canvas, Vec2 centre, double radius, Rgb light, Rgb dark, Look look) {
  const bool pressed = look == Look::kPressed;
  // The dark well the button sits in.
  Material well;
  well.top = {30, 26, 30};
  well.bottom = {92, 86, 92};
  well.ramp_top = centre.y - radius;
  well.ramp_bottom = centre.y + radius;
  canvas.Fill(Circle(centre, radius + 1.7), Surface(well));

  Material face;
  // Pressing turns the ramp over: light 236 and dark 150 run from 236 down to 150 normally, but
  // from 127.5 up to 188.8 when pressed.
  face.top = pressed ? Scaled(dark, 0.85) : light;
  face.bottom = pressed ? Scaled(light, 0.8) : dark;
  face.ramp_top = centre.y - radius;
  face.ramp_bottom = centre.y + radius;
  face.bevel = 2.6;
  face.relief = pressed ? -0.55 : 0.6;
  const Shape disc = Circle(centre, radius);
  canvas.Fill(disc, Surface(face));
  if (pressed) {
    InnerShadow(canvas, disc, 2, 0.45, 1, 1);
    return;
  }
  // A soft highlight on the upper half, as on a domed cap.
  const Vec2 gloss_centre{centre.x, centre.y - radius * 0.42};
  // With radius 10 the gloss fades from row -9 to 0.5 about the centre; at -4.25 it is 0.5 * 4.75
  // / 9.5 = 0.25. The ellipse ends at 0.4, so no hard lower edge shows.
  const double top = centre.y - radius * 0.9;
  const double bottom = centre.y + radius * 0.05;
  canvas.Glaze(Ellipse(gloss_centre, radius * 0.72, radius * 0.46), kWhite, [=](Vec2 p) {
    return 0.5 * std::clamp((bottom - p.y) / (bottom - top), 0.0, 1.0);
  });
}

void Key(Canvas& canvas, const Shape& outline, Look look) {
  const bool pressed = look == Look::kPressed;
  const Box b = outline.bounds();
  // A dark gap around the key so it reads as a separate part.
  canvas.Fill(Grown(outline, 0.9), Solid({34, 28, 32}), 0.85);
  Material m;
  m.top = pressed ? Rgb{150, 150, 158} : Rgb{240, 241, 245};
  m.bottom = pressed ? Rgb{204, 204, 210} : Rgb{158, 160, 170};
  m.ramp_top = b.top;
  m.ramp_bottom = b.bottom;
  m.bevel = 2.2;
  m.relief = pressed ? -0.5 : 0.65;
  m.grain = Grain::kHorizontal;
  m.grain_strength = 3;
  m.seed = 11;
  canvas.Fill(outline, Surface(m));
  if (pressed) InnerShadow(canvas, outline, 1, 0.4, 1, 1);
}

void Symbol(Canvas& canvas, const Shape& symbol, Rgb ink, Look look) {
  if (look == Look::kNormal) {
    // Printed ink catches a little light on its lower edge.
    const bool light_ink = ink.r + ink.g + ink.b > 380;
    // Lies under the ink, so just a sliver shows below it. White ink sums to 765, above 380, and
    // gets black.
    canvas.Fill(Moved(symbol, {0, 0.8}), Solid(light_ink ? kBlack : kWhite), 0.3);
    canvas.Fill(symbol, Solid(ink));
    return;
  }
  const Shape lit = look == Look::kPressed ? Moved(symbol, kPressShift) : symbol;
  AlphaMap glow = AlphaMap::Of(lit, canvas.width(), canvas.height());
  glow.Blur(1);
  // Kept tight, so the glow stays inside the small feedback pictures.
  glow.MultiplyBy(AlphaMap::Of(Grown(lit, 1.2), canvas.width(), canvas.height()));
  // The light goes on before the ink, which keeps the sign's own colour; a full hover glow adds
  // 229.5 red, 135 green and 36 blue.
  AddLight(canvas, glow, {255, 150, 40}, look == Look::kHover ? 0.9 : 0.6);
  canvas.Fill(lit, Solid(look == Look::kHover ? Rgb{255, 214, 120} : kAmber));
}

}  // namespace telvora::skin::parts

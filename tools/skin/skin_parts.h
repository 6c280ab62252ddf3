#pragma once
// The panel's recurring parts: metals, shadows, round buttons, keys and the
// symbols printed on them, each in its normal, hovered and pressed look.
#include "tools/skin/material.h"
#include "tools/skin/skin_art.h"

namespace telvora::skin::parts {

inline constexpr Rgb kInk{44, 38, 42};
inline constexpr Rgb kWhiteInk{250, 246, 240};
inline constexpr Rgb kAmber{255, 190, 84};

Material Steel(double top, double bottom, uint32_t seed);
Material SteelDisc(Vec2 centre, double top, double bottom, uint32_t seed);
Material Anodized(double top, double bottom);

void DropShadow(Canvas& canvas, const Shape& shape, int dx, int dy, int blur, double strength);
// A softly darkened band inside `inside`, along its outline.
void InnerShadow(Canvas& canvas, const Shape& inside, int blur, double strength, int dx, int dy);

// A round button sunk in a dark ring, face shaded from `light` to `dark`.
void RoundButton(Canvas& canvas, Vec2 centre, double radius, Rgb light, Rgb dark, Look look);
// A silver key of any outline.
void Key(Canvas& canvas, const Shape& outline, Look look);
// A symbol printed on a button: `ink` at rest, lit amber when hovered or
// pressed (and pushed in with the button when pressed).
void Symbol(Canvas& canvas, const Shape& symbol, Rgb ink, Look look);

}  // namespace telvora::skin::parts

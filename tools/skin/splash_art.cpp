/*
 * Paints the start-up picture from back to front on one canvas: the curtain with its light bands,
 * then the tilted film strip, then the lettering, so later layers cover earlier ones. Shapes given
 * by distance functions are filled with plain colours, ramps or per-sample shading. The film is
 * laid out upright and its pieces are tilted only as they are filled; the logo's strokes are set
 * in units of the x-height and scaled when placed.
 */
#include "tools/skin/splash_art.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tools/skin/lettering.h"
#include "tools/skin/material.h"

namespace telvora::skin {
namespace {

using Line = std::vector<Vec2>;

constexpr Rgb kCream{246, 237, 220};
constexpr Rgb kCreamShade{232, 217, 194};
constexpr Rgb kGold{214, 168, 84};
constexpr double kHeaderBottom = 28;
constexpr double kFooterTop = 326;

// A shape turned by `degrees` about `pivot`.
Shape Turned(const Shape& shape, Vec2 pivot, double degrees, Box bounds) {
  const double a = degrees * kPi / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  // Rotates the sample point back about the pivot and measures it against the upright shape; a
  // rotation keeps lengths, so the distance stays true. As y grows downwards, a positive angle
  // turns clockwise on screen. The caller's bounds must hold the turned shape: they are not worked
  // out here.
  return Shape(bounds, [=](Vec2 p) {
    const Vec2 d = p - pivot;
    return shape.Distance({pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c});
  });
}

void Backdrop(Canvas& canvas) {
  const Box all{0, 0, kSplashWidth, kSplashHeight};
  canvas.Fill(Rectangle(all), [](const Sample& s) {
    // A spotlight on a deep red curtain.
    const double d = Length({(s.at.x - 228) / 1.25, s.at.y - 118});
    // The spotlight is a wide ellipse: its fade is complete 260 pixels above or below the centre
    // and 325 to either side.
    const double t = std::clamp(d / 260.0, 0.0, 1.0);
    Rgb c = Mix({132, 30, 40}, {30, 6, 12}, std::pow(t, 0.8));
    const double fold = ValueNoise(s.at.x / 14.0, s.at.y / 400.0, 41);
    return Rgb{c.r * (1 + 0.1 * fold), c.g * (1 + 0.1 * fold), c.b * (1 + 0.1 * fold)};
  });
  Material band;
  band.top = kCream;
  band.bottom = kCreamShade;
  band.ramp_top = 0;
  band.ramp_bottom = kHeaderBottom;
  canvas.Fill(Rectangle({0, 0, kSplashWidth, kHeaderBottom}), Surface(band));
  band.ramp_top = kFooterTop;
  band.ramp_bottom = kSplashHeight;
  canvas.Fill(Rectangle({0, kFooterTop, kSplashWidth, kSplashHeight}), Surface(band));
  canvas.Fill(Rectangle({0, kHeaderBottom, kSplashWidth, kHeaderBottom + 1.5}), Solid(kGold));
  canvas.Fill(Rectangle({0, kFooterTop - 1.5, kSplashWidth, kFooterTop}), Solid(kGold));
  // Film perforations at the header's right end, clear of the top strip.
  for (int i = 0; i < 9; ++i) {
    const double x = 318 + i * 15.0;
    canvas.Fill(RoundedRect({x, 10, x + 8, 18}, 1.6), Solid({150, 40, 48}));
  }
}

void FilmStrip(Canvas& canvas) {
  const Vec2 pivot{228, 250};
  const double tilt = -6;
  const double half_height = 33;
  // The tilted strip's corners reach from about y 187 to 313, so this box holds its full height;
  // sideways it need only pass the canvas edges.
  const Box reach{-20, 180, kSplashWidth + 20, 318};
  const auto turned = [&](const Shape& s) { return Turned(s, pivot, tilt, reach); };
  const Box strip{-60, pivot.y - half_height, kSplashWidth + 60, pivot.y + half_height};

  AlphaMap shadow = AlphaMap::Of(turned(Rectangle(strip)), kSplashWidth, kSplashHeight);
  shadow.Blur(5);
  Tint(canvas, shadow, {0, 0, 0}, 0.7, 3, 7);
  canvas.Fill(turned(Rectangle(strip)), Solid({20, 16, 18}));

  for (int i = 0; i < 44; ++i) {
    const double x = -58 + i * 13.0;
    for (double y : {strip.top + 5, strip.bottom - 10}) {
      canvas.Fill(turned(RoundedRect({x, y, x + 6.5, y + 5}, 1.3)), Solid({236, 224, 204}));
    }
  }

  const double a = tilt * kPi / 180.0;
  for (int i = 0; i < 10; ++i) {
    const double left = -42 + i * 60.0;
    const Box frame{left, pivot.y - 19, left + 54, pivot.y + 19};
    // Each frame a different evening sky, so the strip reads as a film.
    const double hue = 0.5 + 0.5 * std::sin(i * 1.7);
    const Rgb sky = Mix({48, 82, 128}, {96, 60, 118}, hue);
    const Rgb ground = Mix({210, 126, 70}, {232, 170, 96}, 1 - hue);
    canvas.Fill(turned(RoundedRect(frame, 2.5)), [=](const Sample& s) {
      const Vec2 d = s.at - pivot;
      // Samples come in canvas coordinates, so the tilt is undone here to get the height across
      // the film: -19 at the frame's top edge, 19 at its bottom. Otherwise the horizon would stay
      // level in a leaning frame.
      const double v = -d.x * std::sin(a) + d.y * std::cos(a);
      return Mix(sky, ground, std::clamp((v + 19) / 38.0, 0.0, 1.0));
    });
    // Hills, then two lines of subtitles in yellow with a black rim.
    const Shape hill = Intersect(RoundedRect(frame, 2.5),
                                 Ellipse({left + 18 + 10 * hue, pivot.y + 20}, 30, 14));
    // The ellipse is centred a pixel below the frame, so only its upper part shows; the
    // intersection keeps it within the frame's rounded outline.
    canvas.Fill(turned(hill), Solid(Mix({40, 30, 46}, {60, 36, 40}, hue)));
    const double mid = left + 27;
    const double first = 16 + 8 * hue;
    const Shape lines = Join(RoundedRect({mid - first, pivot.y + 6, mid + first, pivot.y + 9.5}, 1.7),
                             RoundedRect({mid - 11, pivot.y + 12, mid + 11, pivot.y + 15.5}, 1.7));
    // The rim is the same shape grown, so it must go down first or it would cover the yellow.
    canvas.Fill(turned(Grown(lines, 1.1)), Solid({0, 0, 0}));
    canvas.Fill(turned(lines), Solid({255, 232, 40}));
  }
}

// The name in the logo's own letters: x-height 1, baseline at 0.
struct LogoLetter {
  double width;
  std::vector<Line> lines;
};

std::vector<LogoLetter> LogoLetters() {
  const Vec2 bowl{0.5, -0.5};
  Line e = Arc(bowl, 0.48, 0.5, 0, 316);
  // The point put in front joins the crossbar to the arc in one stroke: a straight run from x 0.04
  // to the arc's start.
  e.insert(e.begin(), Vec2{0.04, -0.5});
  return {
      {0.96, {{{-0.04, -1.42}, {1.0, -1.42}}, {{0.48, -1.42}, {0.48, 0}}}},
      {0.98, {e}},
      {0.0, {{{0, -1.5}, {0, 0}}}},
      {0.9, {{{0, -1}, {0.45, 0}, {0.9, -1}}}},
      {1.0, {Arc(bowl, 0.5, 0.5, 0, 360)}},
      {0.72, {{{0, -1}, {0, 0}}, Arc(bowl, 0.5, 0.5, 180, 62)}},
      {1.0, {Arc(bowl, 0.5, 0.5, 0, 360), {{1.0, -1.0}, {1.0, 0}}}},
  };
}

void Logo(Canvas& canvas) {
  const double size = 46;
  const double baseline = 150;
  const double gap = 0.3;
  const double kern_after_t = -0.28;
  const std::vector<LogoLetter> letters = LogoLetters();
  double width = 0;
  // Widths of 5.56, six gaps of 0.3 and the kerning of -0.28 make 7.08, about 326 pixels, so the
  // first letter starts near x 65. The placing loop must advance by the same amounts, or the name
  // sits off centre.
  for (size_t i = 0; i < letters.size(); ++i) width += letters[i].width + (i + 1 < letters.size() ? gap : 0);
  width += kern_after_t;

  std::vector<Line> strokes;
  double x = (kSplashWidth - width * size) / 2;
  for (size_t i = 0; i < letters.size(); ++i) {
    for (const Line& line : letters[i].lines) {
      Line placed;
      for (const Vec2& p : line) placed.push_back({x + p.x * size, baseline + p.y * size});
      strokes.push_back(std::move(placed));
    }
    x += (letters[i].width + gap + (i == 0 ? kern_after_t : 0)) * size;
  }
  const Shape name = Strokes(std::move(strokes), 0.2 * size);

  AlphaMap shadow = AlphaMap::Of(Grown(name, 2), kSplashWidth, kSplashHeight);
  shadow.Blur(4);
  Tint(canvas, shadow, {0, 0, 0}, 0.75, 3, 6);
  canvas.Fill(Grown(name, 2.4), Solid({44, 10, 16}));
  Material gold;
  gold.top = {255, 238, 170};
  gold.bottom = {206, 128, 44};
  gold.ramp_top = baseline - 1.5 * size;
  gold.ramp_bottom = baseline;
  gold.bevel = 3.5;
  gold.relief = 0.55;
  canvas.Fill(name, Surface(gold));
  // A bright line where the curved strokes catch the spotlight.
  canvas.Glaze(name, {255, 255, 240}, [=](Vec2 p) {
    // t is 0 at y 106.3 and reaches 1 or -1 at 13.8 pixels below or above, where the glaze has
    // faded from 0.35 to nothing.
    const double t = (p.y - (baseline - size * 0.95)) / (size * 0.3);
    return 0.35 * std::max(0.0, 1 - std::abs(t));
  });

  // The tag line, between two gold rules.
  const TextStyle style{10, 1.5, 0.42};
  constexpr std::string_view kTag = "SUBTITLE PROJECTOR";
  // Measured in the style it is drawn in, so the text is centred and both rules stay 12 pixels
  // clear of it.
  const double tag_width = LetteringWidth(kTag, style);
  const double left = (kSplashWidth - tag_width) / 2;
  canvas.Fill(Lettering(kTag, {left, 170}, style), Solid({246, 232, 206}));
  canvas.Fill(RoundedRect({left - 46, 174.2, left - 12, 175.8}, 0.8), Solid(kGold));
  canvas.Fill(RoundedRect({left + tag_width + 12, 174.2, left + tag_width + 46, 175.8}, 0.8), Solid(kGold));
}

}  // namespace

Picture DrawSplash() {
  Canvas canvas(kSplashWidth, kSplashHeight, {0, 0, 0});
  Backdrop(canvas);
  FilmStrip(canvas);
  Logo(canvas);
  return canvas.Quantized();
}

}  // namespace telvora::skin

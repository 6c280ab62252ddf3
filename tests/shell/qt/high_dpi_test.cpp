// The native program at 200 % and at 150 % (Qt's device pixel ratio, as
// QT_SCALE_FACTOR sets it; each program's main sets it before the
// application starts): the panel's shape is its mask with every edge at the
// scaled place, its hot spots take real clicks at their scaled place, at a
// whole factor the cue's outline is that many times as many screen pixels
// wide, and at a fractional one the skin is stretched smoothly rather than
// by uneven steps.
#include <QRegion>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "overlay/cue_layout.h"
#include "resources/pictures.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"
#include "tests/support/cue_pixels.h"

namespace qt_test {
namespace {

constexpr int kScalePercent = TELVORA_QT_TEST_SCALE_PERCENT;
constexpr bool kWholeFactor = kScalePercent % 100 == 0;

// An edge at the scale, rounded half up as Qt rounds a scaled rectangle's
// edges.
int Edge(int at) { return (at * kScalePercent * 2 + 100) / 200; }

ui::Rect Scaled(ui::Rect r) {
  return {Edge(r.left), Edge(r.top), Edge(r.Right()) - Edge(r.left), Edge(r.Bottom()) - Edge(r.top)};
}

TEST(HighDpi, ThePanelsShapeIsItsMaskAtTheScaledSize) {
  XConnection x;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  PumpFor(200);
  ASSERT_TRUE(run.panel.region().has_value());
  QRegion expected;
  for (const ui::Rect& r : *run.panel.region()) {
    const ui::Rect s = Scaled(r);
    expected += QRect(s.left, s.top, s.width, s.height);
  }
  QRegion shaped;
  for (const ui::Rect& r : ShapeOf(x.get(), QtProgram::WindowOf(run.panel))) {
    shaped += QRect(r.left, r.top, r.width, r.height);
  }
  EXPECT_FALSE(expected.isEmpty());
  EXPECT_TRUE((shaped ^ expected).isEmpty())
      << "shape " << shaped.rectCount() << " rects, mask " << expected.rectCount();
}

TEST(HighDpi, AHotSpotTakesARealClickAtItsScaledPlace) {
  QtProgram run;
  ASSERT_TRUE(run.Start());
  PumpFor(200);
  const int before = run.overlay.cue_style().font_size_pt;
  const ui::Rect panel = run.panel.bounds();
  const ui::Rect spot = ControlNamed<ui::Control>(run.panel, "FontUp1").bounds();
  const ui::Rect on_screen =
      Scaled({panel.left + spot.left, panel.top + spot.top, spot.width, spot.height});
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(on_screen.left + on_screen.width / 2) + " " +
                      std::to_string(on_screen.top + on_screen.height / 2) + " click 1"));
  EXPECT_TRUE(PumpUntil([&] { return run.overlay.cue_style().font_size_pt == before + 1; }, 3000));
}

TEST(HighDpi, TheOutlineIsScaledInScreenPixels) {
  if (!kWholeFactor) GTEST_SKIP() << "a fractional width has no one answer";
  constexpr uint32_t kFilm = 0x2E8B57;
  XConnection x;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  telvora::CueStyle style;
  style.font_face = "DejaVu Sans";
  style.font_size_pt = 20;
  style.letter_color = ui::colors::kWhite;
  style.outline_color = {0, 0, 255};
  style.outline_width_px = 3;
  // On the screen whole: at the top (the logical screen is smaller).
  style.position = telvora::CuePosition::kTop;
  style.margin_percent = 5;
  run.overlay.SetCueStyle(style);
  run.overlay.ShowCue("HIH LIL");
  const ui::Rect o = Scaled(run.overlay.bounds());
  const PlainWindow film(x.get(), {o.left - 20, o.top - 20, o.width + 40, o.height + 40}, kFilm);
  PumpFor(300);
  const cue_pixels::Grab grab{ScreenPixels(x.get(), o), o.width, o.height};
  EXPECT_EQ(cue_pixels::OutlineWidth(grab, kFilm, 0x0000FF, 0xFFFFFF), 3 * kScalePercent / 100);
}

TEST(HighDpi, AtAFractionalFactorTheSkinIsStretchedSmoothly) {
  if (kWholeFactor) GTEST_SKIP() << "a whole factor stays pixel for pixel";
  XConnection x;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  PumpFor(300);
  // The bottom bar's keys: skin alone, no letters. Stretched by uneven
  // steps every screen pixel would be one of the picture's own colours;
  // filtered, the edges of the keys are mixes the picture does not hold.
  const ui::Rect keys{80, 210, 240, 26};
  const ui::Bitmap& skin = telvora::Picture(telvora::PictureId::kSkin);
  std::set<uint32_t> own;
  for (int y = keys.top; y < keys.Bottom(); ++y) {
    for (int x_at = keys.left; x_at < keys.Right(); ++x_at) {
      const ui::Color c = skin.At(x_at, y);
      own.insert(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
    }
  }
  const ui::Rect panel = run.panel.bounds();
  const std::vector<uint32_t> pixels = ScreenPixels(
      x.get(), Scaled({panel.left + keys.left, panel.top + keys.top, keys.width, keys.height}));
  ASSERT_FALSE(pixels.empty());
  size_t mixed = 0;
  for (uint32_t p : pixels) mixed += own.count(p & 0xFFFFFF) == 0 ? 1 : 0;
  EXPECT_GT(mixed * 10, pixels.size()) << mixed << " of " << pixels.size() << " are mixes";
}

}  // namespace
}  // namespace qt_test

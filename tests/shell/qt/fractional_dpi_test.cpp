// The native program at 150 % (QT_SCALE_FACTOR=1.5, set by this program's
// main): the panel's shape is its mask with every edge at one and a half
// times its place, the skin is stretched smoothly rather than by uneven
// steps, and a hot spot takes a real click at its scaled place.
#include <QRegion>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "resources/pictures.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"

namespace qt_test {
namespace {

// An edge at 150 %, rounded half up as Qt rounds a scaled rectangle's edges.
int Edge(int at) { return (3 * at + 1) / 2; }

ui::Rect Scaled(ui::Rect r) {
  return {Edge(r.left), Edge(r.top), Edge(r.Right()) - Edge(r.left), Edge(r.Bottom()) - Edge(r.top)};
}

TEST(FractionalDpi, ThePanelsShapeIsItsMaskAtOneAndAHalfTimesTheSize) {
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

TEST(FractionalDpi, TheSkinIsStretchedSmoothly) {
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
  const ui::Rect on_screen = Scaled({panel.left + keys.left, panel.top + keys.top, keys.width,
                                     keys.height});
  const std::vector<uint32_t> pixels = ScreenPixels(x.get(), on_screen);
  ASSERT_FALSE(pixels.empty());
  size_t mixed = 0;
  for (uint32_t p : pixels) mixed += own.count(p & 0xFFFFFF) == 0 ? 1 : 0;
  EXPECT_GT(mixed * 10, pixels.size()) << mixed << " of " << pixels.size() << " are mixes";
}

TEST(FractionalDpi, AHotSpotTakesARealClickAtItsScaledPlace) {
  QtProgram run;
  ASSERT_TRUE(run.Start());
  PumpFor(200);
  const int before = run.overlay.cue_style().font_size_pt;
  const ui::Rect panel = run.panel.bounds();
  const ui::Rect spot = ControlNamed<ui::Control>(run.panel, "FontUp").bounds();
  const ui::Rect on_screen =
      Scaled({panel.left + spot.left, panel.top + spot.top, spot.width, spot.height});
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(on_screen.left + on_screen.width / 2) + " " +
                      std::to_string(on_screen.top + on_screen.height / 2) + " click 1"));
  EXPECT_TRUE(PumpUntil([&] { return run.overlay.cue_style().font_size_pt == before + 1; }, 3000));
}

}  // namespace
}  // namespace qt_test

// The native program at 200 % (Qt's device pixel ratio 2, as
// QT_SCALE_FACTOR=2 sets it; this program's main sets it before the
// application starts): the panel's shape is its mask at twice the size, its
// hot spots take real clicks at twice their place, and the cue's outline is
// twice as many screen pixels wide.
#include <QRegion>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "overlay/cue_layout.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"
#include "tests/support/cue_pixels.h"

namespace qt_test {
namespace {

constexpr int kScale = 2;

ui::Rect Scaled(ui::Rect r) { return {r.left * kScale, r.top * kScale, r.width * kScale, r.height * kScale}; }

TEST(HighDpi, ThePanelsShapeIsItsMaskAtTwiceTheSize) {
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

TEST(HighDpi, AHotSpotTakesARealClickAtTwiceItsPlace) {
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

TEST(HighDpi, TheOutlineIsTwiceAsManyScreenPixelsWide) {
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
  // On the screen whole: at the top (the logical screen is half as tall).
  style.position = telvora::CuePosition::kTop;
  style.margin_percent = 5;
  run.overlay.SetCueStyle(style);
  run.overlay.ShowCue("HIH LIL");
  const ui::Rect o = Scaled(run.overlay.bounds());
  const PlainWindow film(x.get(), {o.left - 20, o.top - 20, o.width + 40, o.height + 40}, kFilm);
  PumpFor(300);
  const cue_pixels::Grab grab{ScreenPixels(x.get(), o), o.width, o.height};
  EXPECT_EQ(cue_pixels::OutlineWidth(grab, kFilm, 0x0000FF, 0xFFFFFF), 3 * kScale);
}

}  // namespace
}  // namespace qt_test

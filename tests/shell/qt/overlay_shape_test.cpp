// The native windows on a plain X server (no compositor): the overlay's
// shape is its painted letters and their outline, so the film shows and
// takes the clicks between them; the panel's shape is its mask's runs.
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"

namespace qt_test {
namespace {

constexpr uint32_t kFilm = 0x2E8B57;  // a green no letter is drawn in
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kBlack = 0x000000;

class OverlayShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Start());
    overlay_window = QtProgram::WindowOf(run.overlay);
    ASSERT_NE(overlay_window, 0u);
    // The film spreads under the overlay, a margin beyond it all round.
    const ui::Rect o = run.overlay.bounds();
    film = std::make_unique<PlainWindow>(
        x.get(), ui::Rect{o.left - 20, o.top - 20, o.width + 40, o.height + 40}, kFilm);
    PumpFor(300);
  }

  XConnection x;
  QtProgram run;
  unsigned long overlay_window = 0;
  std::unique_ptr<PlainWindow> film;
};

TEST_F(OverlayShapeTest, ShapeIsTheLettersAndOutlineAndTheFilmShowsBetween) {
  const ui::Rect o = run.overlay.bounds();
  const std::vector<ui::Rect> shape = ShapeOf(x.get(), overlay_window);
  const int64_t window_area = int64_t{o.width} * o.height;
  ASSERT_GT(AreaOf(shape), 0);
  EXPECT_LT(AreaOf(shape) * 4, window_area) << "the banner's letters are a small part of the strip";

  const std::vector<uint32_t> pixels = ScreenPixels(x.get(), o);
  auto at = [&](int px, int py) { return pixels[static_cast<size_t>(py) * o.width + px]; };
  int yellow = 0;
  int black = 0;
  int wrong = 0;
  for (int py = 0; py < o.height; ++py) {
    for (int px = 0; px < o.width; ++px) {
      const uint32_t c = at(px, py);
      if (Covers(shape, {px, py})) {
        // Inside the shape: a letter or its outline, never the key colour.
        if (c == kYellow) {
          ++yellow;
        } else if (c == kBlack) {
          ++black;
        } else {
          ++wrong;
        }
      } else if (c != kFilm) {
        ++wrong;  // outside it the film shows
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(yellow, 500);
  EXPECT_GT(black, 500);
  // The black copies lie 2 px up-left and down-right of the yellow letters:
  // where a yellow pixel's neighbour that far off is not yellow, it is black.
  int outline_misses = 0;
  for (int py = 2; py + 2 < o.height; ++py) {
    for (int px = 2; px + 2 < o.width; ++px) {
      if (at(px, py) != kYellow) continue;
      for (const int d : {-2, 2}) {
        const uint32_t n = at(px + d, py + d);
        if (n != kYellow && n != kBlack) ++outline_misses;
      }
    }
  }
  EXPECT_EQ(outline_misses, 0);
}

TEST_F(OverlayShapeTest, AClickBetweenTheLettersReachesTheWindowBelow) {
  const ui::Rect o = run.overlay.bounds();
  const std::vector<ui::Rect> shape = ShapeOf(x.get(), overlay_window);
  // Low in the strip, under the one line of the banner.
  const ui::Point gap{o.width / 2, o.height - 10};
  ASSERT_FALSE(Covers(shape, gap));
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(o.left + gap.x) + " " +
                      std::to_string(o.top + gap.y) + " click 1"));
  EXPECT_TRUE(PumpUntil([&] {
    film->Poll();
    return film->presses == 1;
  }));

  // On a letter the overlay takes it: a double click there calls the panel.
  run.panel.Hide();
  const std::vector<uint32_t> pixels = ScreenPixels(x.get(), o);
  ui::Point letter{-1, -1};
  for (int py = 0; py < o.height && letter.x < 0; ++py) {
    for (int px = 0; px < o.width; ++px) {
      if (pixels[static_cast<size_t>(py) * o.width + px] == kYellow) {
        letter = {px, py};
        break;
      }
    }
  }
  ASSERT_GE(letter.x, 0);
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(o.left + letter.x) + " " +
                      std::to_string(o.top + letter.y) + " click --repeat 2 --delay 80 1"));
  EXPECT_TRUE(PumpUntil([&] { return run.panel.visible(); }));
  film->Poll();
  EXPECT_EQ(film->presses, 1) << "the film never saw the clicks on the letter";
}

TEST(PanelShape, IsTheMasksRuns) {
  XConnection x;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  PumpFor(200);
  ASSERT_TRUE(run.panel.region().has_value());
  QRegion expected;
  for (const ui::Rect& r : *run.panel.region()) expected += QRect(r.left, r.top, r.width, r.height);
  QRegion shaped;
  for (const ui::Rect& r : ShapeOf(x.get(), QtProgram::WindowOf(run.panel))) {
    shaped += QRect(r.left, r.top, r.width, r.height);
  }
  EXPECT_FALSE(expected.isEmpty());
  EXPECT_TRUE((shaped ^ expected).isEmpty())
      << "shape " << shaped.rectCount() << " rects, mask " << expected.rectCount();
}

// With the desktop's default face in place of the Windows one the captions
// ran into their numbers ("Subtitle:5").
TEST(PanelReadOuts, CaptionsEndBeforeTheirNumbers) {
  QtProgram run;
  ASSERT_TRUE(run.Start());
  const std::pair<const ui::Label*, const ui::Label*> pairs[] = {
      {&ControlNamed<ui::Label>(run.panel, "Label7"),
       &ControlNamed<ui::Label>(run.panel, "SubActualLbL")},
      {&ControlNamed<ui::Label>(run.panel, "Label6"),
       &ControlNamed<ui::Label>(run.panel, "SubTotales")},
  };
  for (const auto& [caption, number] : pairs) {
    EXPECT_LE(caption->bounds().left + caption->bounds().width, number->bounds().left)
        << caption->text();
  }
}

}  // namespace
}  // namespace qt_test

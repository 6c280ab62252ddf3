// The overlay on a desktop of two monitors side by side, through real mouse
// input (the second one larger): let go on the second monitor it spans that one, and the panel
// called back by its letters opens there. Skipped on a single monitor unless
// TELVORA_TWO_MONITORS is set.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "tests/shell/win32/cue_text_drawing.h"
#include "tests/shell/win32/program_run.h"
#include "tests/support/win32/message_pump.h"
#include "ui/geometry.h"

namespace program_test {
namespace {

using telvora::testing::PumpFor;

ui::Rect WindowBounds(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

ui::Rect CentredOn(ui::Rect monitor, ui::Rect window) {
  return {monitor.left + (monitor.width - window.width) / 2,
          monitor.top + (monitor.height - window.height) / 2, window.width, window.height};
}

class TwoMonitorTest : public ProgramTest {
 protected:
  void SetUp() override {
    monitors = backend.Monitors();
    if (monitors.size() < 2) {
      // Where the desktop was made for it, one monitor is a fault of the set-up.
      ASSERT_EQ(std::getenv("TELVORA_TWO_MONITORS"), nullptr) << "Wine sees one monitor";
      GTEST_SKIP() << "needs a desktop of two monitors";
    }
    ASSERT_EQ(monitors[0], (ui::Rect{0, 0, 1024, 768}));
    ASSERT_EQ(monitors[1], (ui::Rect{1024, 0, 1280, 1024}));
  }

  // A client point on a yellow letter, near the middle of the text.
  std::optional<POINT> LetterPixel() const {
    return LetterPoint(WindowOf(overlay));
  }

  // Presses on a letter, moves the mouse by (dx, dy) in steps and lets go.
  void DragLettersBy(int dx, int dy) {
    const std::optional<POINT> letter = LetterPixel();
    ASSERT_TRUE(letter);
    const ui::Rect at = WindowBounds(WindowOf(overlay));
    POINT mouse{at.left + letter->x, at.top + letter->y};
    MouseAt(overlay, WM_LBUTTONDOWN, mouse, MK_LBUTTON);
    constexpr int kSteps = 8;
    for (int step = 0; step < kSteps; ++step) {
      mouse = {mouse.x + dx / kSteps, mouse.y + dy / kSteps};
      MouseAt(overlay, WM_MOUSEMOVE, mouse, MK_LBUTTON);
    }
    MouseAt(overlay, WM_LBUTTONUP, mouse);
    PumpFor(200);
  }

  std::vector<ui::Rect> monitors;
};

TEST_F(TwoMonitorTest, FirstPlacementAndSplashAreOnThePrimaryMonitor) {
  ui::Rect splash_at;
  ASSERT_TRUE(StartUp([&] { splash_at = WindowBounds(WindowOf(splash)); }));
  EXPECT_EQ(splash_at, CentredOn(monitors[0], splash_at));
  EXPECT_EQ(WindowBounds(WindowOf(overlay)), (ui::Rect{10, 320 + 180, 1004, 127}));
  EXPECT_EQ(WindowBounds(WindowOf(panel)), CentredOn(monitors[0], panel.bounds()));
}

TEST_F(TwoMonitorTest, LetGoOnTheSecondMonitorTheOverlaySpansItAndThePanelOpensThere) {
  ASSERT_TRUE(StartUp());
  DragLettersBy(1200, -160);  // the centre ends at (1712, 403)
  EXPECT_FALSE(overlay.LabelDragging);
  EXPECT_EQ(WindowBounds(WindowOf(overlay)), (ui::Rect{1034, 340, 1260, 127}));
  EXPECT_EQ(overlay.bounds(), (ui::Rect{1034, 340, 1260, 127}));
  EXPECT_EQ(overlay.Label2.bounds().width, 1260);

  // Called back by a double click on the letters, the panel opens on the
  // overlay's monitor.
  panel.Hide();
  telvora::testing::PumpPending();
  const std::optional<POINT> letter = LetterPixel();
  ASSERT_TRUE(letter);
  Mouse(overlay, WM_LBUTTONDOWN, *letter, MK_LBUTTON);
  Mouse(overlay, WM_LBUTTONUP, *letter);
  Mouse(overlay, WM_LBUTTONDBLCLK, *letter, MK_LBUTTON);
  Mouse(overlay, WM_LBUTTONUP, *letter);
  EXPECT_TRUE(IsWindowVisible(WindowOf(panel)));
  EXPECT_EQ(WindowBounds(WindowOf(panel)), CentredOn(monitors[1], panel.bounds()));

  // Back on the primary one, the strip spans that again.
  DragLettersBy(-1000, 96);
  EXPECT_EQ(WindowBounds(WindowOf(overlay)), (ui::Rect{10, 436, 1004, 127}));
}

}  // namespace
}  // namespace program_test

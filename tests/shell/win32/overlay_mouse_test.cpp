// The overlay under the mouse, through real window messages: dragging it by
// its letters, bringing the panel back, and closing it, which ends the run.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "tests/shell/win32/cue_text_drawing.h"
#include "tests/shell/win32/program_run.h"
#include "tests/shell/win32/timed_steps.h"
#include "tests/shell/win32/window_probe.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/window_capture.h"

namespace program_test {
namespace {

using telvora::testing::PumpPending;
using telvora::testing::WindowCapture;

constexpr ui::Color kSeeThrough{10, 0, 0};

POINT Offset(POINT p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

class OverlayMouseTest : public ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(StartUp()); }

  POINT Origin() const {
    RECT r{};
    GetWindowRect(WindowOf(overlay), &r);
    return {r.left, r.top};
  }
  // A client point on a yellow letter, near the middle of the text.
  std::optional<POINT> LetterPixel() const {
    return LetterPoint(WindowOf(overlay));
  }
  // Whether the frames that show while dragging are drawn (they run along
  // the top edge, where the letters never reach).
  bool FramesDrawn() const {
    const WindowCapture shot = WindowCapture::Printed(WindowOf(overlay));
    return shot.Count(kSeeThrough, {0, 0, shot.width(), 1}) < shot.width() / 2;
  }
};

TEST_F(OverlayMouseTest, DraggingByTheLettersMovesTheWindowWithTheMouse) {
  const std::optional<POINT> grabbed = LetterPixel();
  ASSERT_TRUE(grabbed);
  POINT mouse = Offset(Origin(), grabbed->x, grabbed->y);
  MouseAt(overlay, WM_LBUTTONDOWN, mouse, MK_LBUTTON);
  EXPECT_TRUE(overlay.LabelDragging);
  EXPECT_TRUE(FramesDrawn());

  const POINT steps[] = {{15, 7}, {-40, 3}, {0, -300}, {600, 200}};
  for (const POINT step : steps) {
    mouse = Offset(mouse, step.x, step.y);
    MouseAt(overlay, WM_MOUSEMOVE, mouse, MK_LBUTTON);
    // The grabbed point stays under the mouse.
    const POINT origin = Origin();
    EXPECT_EQ(mouse.x - origin.x, grabbed->x) << "step " << step.x << "," << step.y;
    EXPECT_EQ(mouse.y - origin.y, grabbed->y) << "step " << step.x << "," << step.y;
  }

  MouseAt(overlay, WM_LBUTTONUP, mouse);
  EXPECT_FALSE(overlay.LabelDragging);
  EXPECT_FALSE(FramesDrawn());
  // A window manager may still pull the window back on screen after the
  // drag; only then is it parked.
  telvora::testing::PumpFor(300);
  const POINT parked = Origin();
  MouseAt(overlay, WM_MOUSEMOVE, Offset(mouse, 30, 10));
  EXPECT_EQ(Origin().x, parked.x) << "a move without a press must not drag";
  EXPECT_EQ(Origin().y, parked.y);
  EXPECT_EQ(overlay.bounds().left, parked.x) << "the form knows where its window is";
  EXPECT_EQ(overlay.bounds().top, parked.y);
}

TEST_F(OverlayMouseTest, DoubleClickOnTheLettersBringsBackThePanel) {
  const std::optional<POINT> letter = LetterPixel();
  ASSERT_TRUE(letter);
  panel.Hide();
  PumpPending();
  ASSERT_FALSE(IsWindowVisible(WindowOf(panel)));
  Mouse(overlay, WM_LBUTTONDOWN, *letter, MK_LBUTTON);
  Mouse(overlay, WM_LBUTTONUP, *letter);
  Mouse(overlay, WM_LBUTTONDBLCLK, *letter, MK_LBUTTON);
  Mouse(overlay, WM_LBUTTONUP, *letter);
  EXPECT_TRUE(IsWindowVisible(WindowOf(panel)));
  EXPECT_FALSE(FramesDrawn());
}

TEST_F(OverlayMouseTest, ClosingGoesThroughTheExitBoxAndEndsTheRun) {
  struct {
    bool overlay_visible = true;
    bool panel_visible = true;
    bool exit_box_enabled = false;
  } while_up;
  TimedSteps press_ok({[&] {
    HWND box = FindVisible("TForm3");
    if (box == nullptr) return false;
    while_up = {IsWindowVisible(WindowOf(overlay)) != FALSE,
                IsWindowVisible(WindowOf(panel)) != FALSE, IsWindowEnabled(box) != FALSE};
    PostClick(box, CentreOf(exit_box.BitBtn1));
    return true;
  }});
  PostMessageA(WindowOf(overlay), WM_CLOSE, 0, 0);
  program.Run();  // returns once the run has ended

  EXPECT_TRUE(press_ok.finished());
  EXPECT_FALSE(watchdog.fired());
  EXPECT_TRUE(app.terminated());
  // Nothing else of the program stays up beside the box.
  EXPECT_FALSE(while_up.overlay_visible);
  EXPECT_FALSE(while_up.panel_visible);
  EXPECT_TRUE(while_up.exit_box_enabled);
  EXPECT_FALSE(IsWindowVisible(WindowOf(exit_box)));
  // The panel is left up as the run ends.
  EXPECT_TRUE(IsWindowVisible(WindowOf(panel)));
}

}  // namespace
}  // namespace program_test

// Real mouse messages, posted to the windows and taken through the message
// loop, reaching the form's routing: hot spots, buttons, double clicks,
// capture, and the seek bar's native window.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/win32/message_pump.h"
#include "tests/ui/win32/win32_test_support.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/progress_bar.h"

namespace {

using ui::MouseButton;
using ui::Point;
using ui::win32::Win32Backend;

// Builds one line of the event log, such as "down L 10,10". A button that is neither left nor
// right is written as "M".
std::string Describe(const char* what, MouseButton button, Point p) {
  const char* name = button == MouseButton::kLeft    ? "L"
                     : button == MouseButton::kRight ? "R"
                                                     : "M";
  return std::string(what) + " " + name + " " + std::to_string(p.x) + "," + std::to_string(p.y);
}

// Fixture that turns the hot spot's events into text lines in `seen`, so a test can compare what
// happened, and in what order, with one list.
class MouseTest : public win32_test::BackendTest {
 protected:
  // Members are built in the order they are declared: the form has to exist before the image
  // placed on it and before `window` asks for its handle.
  ui::Form form{app, "Form1", {200, 100}};
  ui::Image hot_spot{form, "Image1", {20, 20, 40, 30}};
  HWND window = Win32Backend::WindowOf(form);
  std::vector<std::string> seen;

  void SetUp() override {
    form.SetBounds({100, 100, 200, 100});
    form.Show();
    hot_spot.OnMouseDown = [this](MouseButton b, Point p) { seen.push_back(Describe("down", b, p)); };
    hot_spot.OnMouseUp = [this](MouseButton b, Point p) { seen.push_back(Describe("up", b, p)); };
    // A move event brings no button, so kLeft only fills the slot. The "L" in "move L 5,6" says
    // nothing about which button is down.
    hot_spot.OnMouseMove = [this](Point p) { seen.push_back(Describe("move", MouseButton::kLeft, p)); };
    hot_spot.OnClick = [this] { seen.push_back("click"); };
    hot_spot.OnDblClick = [this] { seen.push_back("dblclick"); };
  }

  // Posts to the queue and then pumps it, so the handlers have run by the time this returns. x and
  // y are client coordinates of `target`. MAKELPARAM keeps 16 bits of each, so -5 travels as
  // 0xFFFB and comes out negative only if the receiver reads it as signed.
  void Post(HWND target, UINT message, int x, int y, WPARAM keys = 0) {
    PostMessageA(target, message, keys, MAKELPARAM(x, y));
    telvora::testing::PumpPending();
  }
};

// The hot spot starts at 20,20 on the form, so a message at 25,26 has to reach it as 5,6. The
// right and middle releases follow their presses here and still give no "click", while a double
// click gives "dblclick" first and then the press.
TEST_F(MouseTest, EachMouseMessageBecomesItsEvent) {
  struct Case {
    UINT message;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {WM_RBUTTONDOWN, {"down R 5,6"}},
      {WM_RBUTTONUP, {"up R 5,6"}},
      {WM_MBUTTONDOWN, {"down M 5,6"}},
      {WM_MBUTTONUP, {"up M 5,6"}},
      {WM_MOUSEMOVE, {"move L 5,6"}},
      {WM_RBUTTONDBLCLK, {"dblclick", "down R 5,6"}},
      {WM_MBUTTONDBLCLK, {"dblclick", "down M 5,6"}},
  };
  for (const Case& c : cases) {
    // The cases share one form and one log, so each starts with an empty log.
    seen.clear();
    Post(window, c.message, 25, 26);
    EXPECT_EQ(seen, c.expected) << c.message;
  }
}

TEST_F(MouseTest, PressAndReleaseOnAHotSpotClickIt) {
  Post(window, WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
  EXPECT_EQ(GetCapture(), window);  // the form holds the mouse while pressed
  // 31,32 on the form is 11,12 in the hot spot, still within its 40 x 30, so the release counts as
  // a click. The click is reported before the "up".
  Post(window, WM_LBUTTONUP, 31, 32);
  EXPECT_EQ(seen, (std::vector<std::string>{"down L 10,10", "click", "up L 11,12"}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MouseTest, DoubleClickMessageIsADoubleClickAndADown) {
  Post(window, WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
  Post(window, WM_LBUTTONUP, 30, 30);
  // The first press and release only lead up to the double click, so their events are dropped from
  // the log.
  seen.clear();
  // Windows sends this message in place of the second WM_LBUTTONDOWN, so the form has to make both
  // a "dblclick" and a "down" from it. The release that follows gives "up" without another
  // "click".
  Post(window, WM_LBUTTONDBLCLK, 30, 30, MK_LBUTTON);
  Post(window, WM_LBUTTONUP, 30, 30);
  EXPECT_EQ(seen, (std::vector<std::string>{"dblclick", "down L 10,10", "up L 10,10"}));
}

TEST_F(MouseTest, DragPastTheLeftEdgeGivesNegativeCoordinates) {
  Post(window, WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
  // Captured: the pointer left the window to the upper left.
  Post(window, WM_MOUSEMOVE, -5, -3, MK_LBUTTON);
  // Taking away the hot spot's 20,20 gives -25,-23. The release is outside the hot spot, so there
  // is an "up" but no "click".
  Post(window, WM_LBUTTONUP, -5, -3);
  EXPECT_EQ(seen, (std::vector<std::string>{"down L 10,10", "move L -25,-23", "up L -25,-23"}));
}

TEST_F(MouseTest, MouseTakenByAnotherWindowEndsThePress) {
  ui::Form other{app, "Form3", {50, 50}};
  other.Show();
  Post(window, WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
  ASSERT_TRUE(form.mouse_captured());
  // Windows tells the window that loses the capture by sending WM_CAPTURECHANGED directly, not
  // through the queue, so the form's state can be checked on the next line without pumping.
  SetCapture(Win32Backend::WindowOf(other));
  EXPECT_FALSE(form.mouse_captured());
  ReleaseCapture();
  // The release still reaches the hot spot as an "up", but the press ended with the lost capture
  // and no click comes of it.
  Post(window, WM_LBUTTONUP, 30, 30);
  EXPECT_EQ(seen, (std::vector<std::string>{"down L 10,10", "up L 10,10"}));  // no click
}

TEST_F(MouseTest, CancelMouseCaptureEndsThePress) {
  Post(window, WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
  backend.CancelMouseCapture();
  EXPECT_FALSE(form.mouse_captured());
  EXPECT_EQ(GetCapture(), nullptr);
}

// Adds a seek bar whose events go into the same log as the hot spot's, in the bar's own
// coordinates.
class SeekBarTest : public MouseTest {
 protected:
  ui::ProgressBar bar{form, "ProgressBar1", {10, 60, 150, 16}, 1000};
  // Looks for the bar's native window among the form's children by class. It is declared after
  // `bar` because that window has to exist first; the search gives null if there is none.
  HWND bar_window = FindWindowExA(window, nullptr, PROGRESS_CLASSA, nullptr);

  void SetUp() override {
    // The base set-up places and shows the form; without this call the bar would sit on a form
    // that is not shown.
    MouseTest::SetUp();
    bar.OnMouseDown = [this](MouseButton b, Point p) { seen.push_back(Describe("down", b, p)); };
    bar.OnMouseMove = [this](Point p) { seen.push_back(Describe("move", MouseButton::kLeft, p)); };
    bar.OnMouseUp = [this](MouseButton b, Point p) { seen.push_back(Describe("up", b, p)); };
    bar.OnClick = [this] { seen.push_back("click"); };
  }
};

TEST_F(SeekBarTest, IsANativeProgressBarFollowingTheControl) {
  ASSERT_NE(bar_window, nullptr);
  EXPECT_FALSE(IsWindowEnabled(bar_window));  // a seek bar starts disabled
  bar.SetEnabled(true);
  bar.SetMax(500);
  bar.SetPosition(123);
  EXPECT_TRUE(IsWindowEnabled(bar_window));
  // With FALSE as its first argument PBM_GETRANGE returns the upper limit, here the new 500 in
  // place of the 1000 given at construction.
  EXPECT_EQ(SendMessageA(bar_window, PBM_GETRANGE, FALSE, 0), 500);
  EXPECT_EQ(SendMessageA(bar_window, PBM_GETPOS, 0, 0), 123);
  bar.SetBounds({12, 40, 100, 10});
  RECT r{};
  GetWindowRect(bar_window, &r);
  // GetWindowRect answers in screen coordinates. The RECT is passed as two points and moved into
  // the form's client area, where the right edge is 12 + 100 = 112 and the bottom 40 + 10 = 50.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
            (std::vector<LONG>{12, 40, 112, 50}));
  bar.Hide();
  EXPECT_FALSE(IsWindowVisible(bar_window));
}

TEST_F(SeekBarTest, ItsMouseGoesThroughTheFormInBarCoordinates) {
  bar.SetEnabled(true);
  Post(bar_window, WM_LBUTTONDOWN, 5, 4, MK_LBUTTON);
  EXPECT_EQ(GetCapture(), bar_window);  // held by the bar while dragging
  EXPECT_TRUE(form.mouse_captured());   // and still a press for the form
  // x = -20 is left of the bar, yet the drag goes on there. The release at the same place gives
  // "up" and no "click".
  Post(bar_window, WM_MOUSEMOVE, -20, 4, MK_LBUTTON);
  Post(bar_window, WM_LBUTTONUP, -20, 4);
  EXPECT_EQ(GetCapture(), nullptr);
  // A second press shows that the drag left nothing behind: pressed at 70,8 and released at 71,8,
  // both on the bar, it is an ordinary click.
  Post(bar_window, WM_LBUTTONDOWN, 70, 8, MK_LBUTTON);
  Post(bar_window, WM_LBUTTONUP, 71, 8);
  EXPECT_EQ(seen, (std::vector<std::string>{"down L 5,4", "move L -20,4", "up L -20,4",
                                            "down L 70,8", "click", "up L 71,8"}));
}

}  // namespace

// Mouse routing between the controls of a form: capture, click, double click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/headless/headless_backend.h"
#include "ui/image.h"
#include "ui/progress_bar.h"

namespace {

using ui::MouseButton;
using ui::Point;

// Two overlapping hot spots and a seek bar; every handler logs itself.
class RoutingTest : public ::testing::Test {
 protected:
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  ui::Form form{app, "Form1", {200, 100}};
  // The two images overlap, and the one created later lies on top: Above covers x 50 to 99 in the
  // upper half of Below.
  ui::Image below{form, "Below", {0, 0, 100, 100}};
  ui::Image above{form, "Above", {50, 0, 50, 50}};
  ui::ProgressBar bar{form, "Bar", {120, 10, 60, 6}, 4};
  std::vector<std::string> log;

  void SetUp() override {
    Wire(below);
    Wire(above);
    Wire(bar);
    // The form logs no releases, so one that went to the form itself would leave no trace in the
    // log.
    form.OnMouseDown = [this](MouseButton, Point p) { Log("Form down", p); };
    form.OnMouseMove = [this](Point p) { Log("Form move", p); };
    form.Show();
  }
  void Wire(ui::Control& c) {
    // The handlers run long after Wire has returned, so each keeps its own copy of the name.
    const std::string n = c.name();
    c.OnMouseDown = [this, n](MouseButton, Point p) { Log(n + " down", p); };
    c.OnMouseMove = [this, n](Point p) { Log(n + " move", p); };
    c.OnMouseUp = [this, n](MouseButton, Point p) { Log(n + " up", p); };
    c.OnClick = [this, n] { log.push_back(n + " click"); };
    c.OnDblClick = [this, n] { log.push_back(n + " dblclick"); };
  }
  // Points are logged as the handler gets them, relative to the receiver's top left corner: (60,
  // 10) on the form is 10,10 in Above.
  void Log(const std::string& what, Point p) {
    log.push_back(what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  using Log_t = std::vector<std::string>;
};

TEST_F(RoutingTest, TopmostControlUnderThePointerGetsTheEvent) {
  backend.Move(form, {60, 10});
  backend.Move(form, {10, 60});
  backend.Move(form, {150, 80});
  EXPECT_EQ(log, (Log_t{"Above move 10,10", "Below move 10,60", "Form move 150,80"}));
}

TEST_F(RoutingTest, HiddenOrDisabledControlsLetTheEventThrough) {
  above.Hide();
  backend.Move(form, {60, 10});
  above.Show();
  // Above is visible again here, so only its being disabled can let the move through.
  above.SetEnabled(false);
  backend.Move(form, {61, 10});
  backend.Press(form, {130, 12});  // the bar is disabled until enabled
  EXPECT_EQ(log, (Log_t{"Below move 60,10", "Below move 61,10", "Form down 130,12"}));
}

TEST_F(RoutingTest, LeftPressKeepsTheMouseUntilRelease) {
  backend.Press(form, {60, 10});
  backend.Move(form, {10, 90});
  // Even a point outside the form goes to the control holding the mouse, with negative coordinates
  // if need be: -20 - 50 = -70.
  backend.Move(form, {-20, 300});
  backend.Release(form, {10, 90});
  // The same point as the release, but the capture is over and Below gets the move.
  backend.Move(form, {10, 90});
  EXPECT_EQ(log, (Log_t{"Above down 10,10", "Above move -40,90", "Above move -70,300",
                        "Above up -40,90", "Below move 10,90"}));
}

TEST_F(RoutingTest, ClickNeedsPressAndReleaseOnTheSameControl) {
  backend.Click(form, {60, 10});
  backend.Press(form, {60, 10});
  backend.Release(form, {10, 90});  // released outside: no click
  // The click comes before the up. In the second round Above still gets the up, because it holds
  // the mouse, and Below hears nothing.
  EXPECT_EQ(log, (Log_t{"Above down 10,10", "Above click", "Above up 10,10", "Above down 10,10",
                        "Above up -40,90"}));
}

TEST_F(RoutingTest, RightPressDoesNotCaptureAndNeverClicks) {
  backend.Press(form, {60, 10}, MouseButton::kRight);
  backend.Move(form, {10, 90});
  backend.Release(form, {10, 90}, MouseButton::kRight);
  // Without a capture each event goes by position: the press to Above, the release to Below, which
  // never saw a press.
  EXPECT_EQ(log, (Log_t{"Above down 10,10", "Below move 10,90", "Below up 10,90"}));
}

TEST_F(RoutingTest, SecondPressOfADoubleClickIsDoubleClickAndDownButNoClick) {
  backend.DoubleClick(form, {60, 10});
  // Six entries for two presses: the second one logs dblclick ahead of its down, and its release
  // brings an up without another click.
  EXPECT_EQ(log, (Log_t{"Above down 10,10", "Above click", "Above up 10,10", "Above dblclick",
                        "Above down 10,10", "Above up 10,10"}));
}

TEST_F(RoutingTest, EnabledWindowedControlTakesTheMouseAndKeepsItOnLeftPress) {
  bar.SetEnabled(true);
  backend.Press(form, {130, 12});
  backend.Move(form, {100, 40});
  backend.Release(form, {190, 40});
  // Relative to the bar's corner at (120, 10), the move to (100, 40) is -20,30 and the release at
  // (190, 40) is 70,30.
  EXPECT_EQ(log, (Log_t{"Bar down 10,2", "Bar move -20,30", "Bar up 70,30"}));
}

TEST_F(RoutingTest, CaptionHitDragsTheWindowInsteadOfRoutingTheEvent) {
  form.OnHitTest = [](Point p) {
    return p.x >= 100 ? ui::HitResult::kCaption : ui::HitResult::kClient;
  };
  form.SetPosition(300, 200);
  backend.Press(form, {150, 50});
  backend.Move(form, {160, 45});
  backend.Release(form, {160, 45});
  EXPECT_TRUE(log.empty());
  // The window follows the pointer's way from (150, 50) to (160, 45): 10 to the right and 5 up,
  // from (300, 200) to (310, 195).
  EXPECT_EQ(form.bounds().left, 310);
  EXPECT_EQ(form.bounds().top, 195);
}

TEST_F(RoutingTest, LosingTheCaptureEndsAPendingClick) {
  backend.Press(form, {60, 10});
  backend.CancelMouseCapture();
  backend.Release(form, {10, 90});
  // With the capture gone the release is routed by position to Below, and Above gets neither an up
  // nor a click.
  EXPECT_EQ(log, (Log_t{"Above down 10,10", "Below up 10,90"}));
}

}  // namespace

// Frame rate, delay, hold, speed and font size, and their read-outs.
#include <gtest/gtest.h>

#include "playback_fixture.h"

namespace telvora::testing {
namespace {

using SettingsTest = PlaybackFixture;

TEST_F(SettingsTest, FrameRateStepsAreWrittenInTheGeneralFormat) {
  const struct {
    int steps;  // positive up, negative down
    const char* text;
    const char* readout;
  } cases[] = {{1, "25,05", "25,05"}, {20, "26", "26,00"}, {-2, "24,9", "24,90"}};
  for (const auto& c : cases) {
    panel.FPS.SetText("25");
    for (int i = 0; i < std::abs(c.steps); ++i) {
      (c.steps > 0 ? panel.SpeedUp : panel.SpeedDown).Click();
    }
    EXPECT_EQ(panel.FPS.text(), c.text) << c.steps;
    EXPECT_EQ(panel.FPSLbL.text(), c.readout) << c.steps;
  }
}

TEST_F(SettingsTest, ReadOutsStartInTheUsersDecimalForm) {
  EXPECT_EQ(panel.FPSLbL.text(), "25,00");
  ui::headless::HeadlessBackend dot_backend;
  dot_backend.decimal_separator = '.';
  ui::Application dot_app{dot_backend};
  Forms dot_forms;
  TForm2 dot_overlay{dot_app, dot_forms};
  TForm1 dot_panel{dot_app, dot_forms};
  EXPECT_EQ(dot_panel.FPSLbL.text(), "25.00");
  dot_panel.SpeedUp.Click();
  EXPECT_EQ(dot_panel.FPS.text(), "25.05");
}

TEST_F(SettingsTest, FrameRateNeverStepsToZeroOrBelow) {
  panel.FPS.SetText("0,1");
  panel.SpeedDown.Click();
  EXPECT_EQ(panel.FPS.text(), "0,05");
  panel.SpeedDown.Click();
  panel.SpeedDown.Click();
  EXPECT_EQ(panel.FPS.text(), "0,05");
  EXPECT_EQ(panel.FPSLbL.text(), "0,05");
  panel.SpeedUp.Click();
  EXPECT_EQ(panel.FPS.text(), "0,1");
}

TEST_F(SettingsTest, HoldingTheUpArrowRepeatsAfterASecondThenTwentyTimesASecond) {
  play.FPSUpMouseDown();
  EXPECT_TRUE(panel.FPSUp1.visible());
  EXPECT_EQ(panel.FPS.text(), "25,05");
  backend.AdvanceBy(2000);
  play.FPSArrowMouseUp();
  EXPECT_FALSE(panel.FPSUp1.visible());
  // 1 at once, 1 after 1 s, then one each 50 ms for the second second.
  EXPECT_EQ(panel.FPS.text(), "26,1");  // 25 + 22 * 0.05
  EXPECT_EQ(panel.Timer3.interval(), 1000u);
  EXPECT_EQ(panel.Timer3.tag, 0);
  backend.AdvanceBy(5000);
  EXPECT_EQ(panel.FPS.text(), "26,1");
}

TEST_F(SettingsTest, HoldingTheDownArrowStepsDown) {
  play.FPSDownMouseDown();
  EXPECT_TRUE(panel.FPSDw1.visible());
  backend.AdvanceBy(1000);
  play.FPSArrowMouseUp();
  EXPECT_EQ(panel.FPS.text(), "24,9");
}

TEST_F(SettingsTest, DelayAndHoldStepByOneAndNeverBelowZero) {
  const struct {
    ui::TextField& field;
    ui::Label& readout;
    std::function<void()> up;
    std::function<void()> down;
  } settings[] = {
      {panel.Offset, panel.Label12, [&] { play.DelayUpMouseDown(); },
       [&] { play.DelayDownMouseDown(); }},
      {panel.Mantener, panel.Label11, [&] { play.HoldUpMouseDown(); },
       [&] { play.HoldDownMouseDown(); }},
  };
  for (const auto& s : settings) {
    s.field.SetText("1");
    s.up();
    EXPECT_EQ(s.field.text(), "2");
    EXPECT_EQ(s.readout.text(), "2");
    for (int i = 0; i < 3; ++i) s.down();
    EXPECT_EQ(s.field.text(), "0");
    EXPECT_EQ(s.readout.text(), "0");
  }
}

TEST_F(SettingsTest, SpeedIsClampedAndItsReadOutFollowsRealChangesOnly) {
  play.AcelDownMouseDown();
  play.AcelDownMouseDown();
  EXPECT_EQ(panel.AcelLbl.text(), "Speed: -2");
  for (int i = 0; i < 15; ++i) play.AcelUpMouseDown();
  EXPECT_EQ(panel.Accel1.position(), 10);
  panel.AcelLbl.SetText("untouched");
  play.AcelUpMouseDown();
  EXPECT_EQ(panel.Accel1.position(), 10);
  EXPECT_EQ(panel.AcelLbl.text(), "untouched");
}

TEST_F(SettingsTest, FontSizeStepsAllThreeOverlayLabelsAndStopsAtOne) {
  play.FontUpMouseDown();
  EXPECT_EQ(overlay.Label2.font().size_pt, 25);
  EXPECT_EQ(overlay.Label1.font(), overlay.Label2.font());
  EXPECT_EQ(overlay.Label3.font(), overlay.Label2.font());
  EXPECT_EQ(panel.Label13.text(), "25");
  for (int i = 0; i < 40; ++i) play.FontDownMouseDown();
  EXPECT_EQ(overlay.Label2.font().size_pt, 1);
  EXPECT_EQ(overlay.Label3.font().size_pt, 1);
  EXPECT_EQ(panel.Label13.text(), "1");
}

TEST_F(SettingsTest, DelayChangeAppliesAtTheNextPlayFromTheStart) {
  Open("{100}{150}A\r\n");
  play.DelayUpMouseDown();  // 3.1 s
  Play();
  backend.AdvanceBy(7099);
  EXPECT_NE(OverlayText(), "A");
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "A");
}

}  // namespace
}  // namespace telvora::testing

// Frame rate, delay, hold, speed and font size, and their read-outs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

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
    play.SetFrameRateText("25");
    for (int i = 0; i < std::abs(c.steps); ++i) {
      c.steps > 0 ? play.FrameRateUp() : play.FrameRateDown();
    }
    EXPECT_EQ(play.frame_rate_text(), c.text) << c.steps;
    EXPECT_EQ(panel.FPSLbL.text(), c.readout) << c.steps;
  }
}

TEST_F(SettingsTest, ReadOutsStartInTheUsersDecimalForm) {
  EXPECT_EQ(panel.FPSLbL.text(), "25,00");
  ui::headless::HeadlessBackend dot_backend;
  dot_backend.decimal_separator = '.';
  ui::Application dot_app{dot_backend};
  Program dot_program{dot_app, {}};
  EXPECT_EQ(dot_program.panel().FPSLbL.text(), "25.00");
  dot_program.playback().FrameRateUp();
  EXPECT_EQ(dot_program.playback().frame_rate_text(), "25.05");
}

TEST_F(SettingsTest, FrameRateNeverStepsToZeroOrBelow) {
  play.SetFrameRateText("0,1");
  play.FrameRateDown();
  EXPECT_EQ(play.frame_rate_text(), "0,05");
  play.FrameRateDown();
  play.FrameRateDown();
  EXPECT_EQ(play.frame_rate_text(), "0,05");
  EXPECT_EQ(panel.FPSLbL.text(), "0,05");
  play.FrameRateUp();
  EXPECT_EQ(play.frame_rate_text(), "0,1");
}

TEST_F(SettingsTest, HoldingTheUpArrowRepeatsAfterASecondThenTwentyTimesASecond) {
  play.PressFrameRateUp();
  EXPECT_TRUE(panel.FPSUp1.visible());
  EXPECT_EQ(play.frame_rate_text(), "25,05");
  backend.AdvanceBy(2000);
  play.ReleaseFrameRate();
  EXPECT_FALSE(panel.FPSUp1.visible());
  // 1 at once, 1 after 1 s, then one each 50 ms for the second second.
  EXPECT_EQ(play.frame_rate_text(), "26,1");  // 25 + 22 * 0.05
  EXPECT_FALSE(play.repeating());
  backend.AdvanceBy(5000);
  EXPECT_EQ(play.frame_rate_text(), "26,1");
  // A new press waits the whole second again before it repeats.
  play.PressFrameRateUp();
  backend.AdvanceBy(999);
  EXPECT_EQ(play.frame_rate_text(), "26,15");
  play.ReleaseFrameRate();
}

TEST_F(SettingsTest, HoldingTheDownArrowStepsDown) {
  play.PressFrameRateDown();
  EXPECT_TRUE(panel.FPSDw1.visible());
  backend.AdvanceBy(1000);
  play.ReleaseFrameRate();
  EXPECT_EQ(play.frame_rate_text(), "24,9");
}

TEST_F(SettingsTest, DelayAndHoldStepByOneAndNeverBelowZero) {
  const struct {
    const char* name;
    std::function<void(std::string)> set;
    std::function<std::string()> text;
    ui::Label& readout;
    std::function<void()> up;
    std::function<void()> down;
  } settings[] = {
      {"delay", [&](std::string t) { play.SetDelayText(std::move(t)); },
       [&] { return play.delay_text(); }, panel.Label12, [&] { play.DelayUp(); },
       [&] { play.DelayDown(); }},
      {"hold", [&](std::string t) { play.SetHoldText(std::move(t)); },
       [&] { return play.hold_text(); }, panel.Label11, [&] { play.HoldUp(); },
       [&] { play.HoldDown(); }},
  };
  for (const auto& s : settings) {
    s.set("1");
    s.up();
    EXPECT_EQ(s.text(), "2") << s.name;
    EXPECT_EQ(s.readout.text(), "2") << s.name;
    for (int i = 0; i < 3; ++i) s.down();
    EXPECT_EQ(s.text(), "0") << s.name;
    EXPECT_EQ(s.readout.text(), "0") << s.name;
  }
}

TEST_F(SettingsTest, SpeedIsClampedAndItsReadOutFollowsRealChangesOnly) {
  play.SpeedDown();
  play.SpeedDown();
  EXPECT_EQ(panel.AcelLbl.text(), "Speed: -2");
  for (int i = 0; i < 15; ++i) play.SpeedUp();
  EXPECT_EQ(play.speed(), 10);
  panel.AcelLbl.SetText("untouched");
  play.SpeedUp();
  EXPECT_EQ(play.speed(), 10);
  EXPECT_EQ(panel.AcelLbl.text(), "untouched");
}

TEST_F(SettingsTest, FontSizeStepsAllThreeOverlayLabelsAndStopsAtOne) {
  play.FontUp();
  EXPECT_EQ(overlay.Label2.font().size_pt, 25);
  EXPECT_EQ(overlay.Label1.font(), overlay.Label2.font());
  EXPECT_EQ(overlay.Label3.font(), overlay.Label2.font());
  EXPECT_EQ(panel.Label13.text(), "25");
  for (int i = 0; i < 40; ++i) play.FontDown();
  EXPECT_EQ(overlay.Label2.font().size_pt, 1);
  EXPECT_EQ(overlay.Label3.font().size_pt, 1);
  EXPECT_EQ(panel.Label13.text(), "1");
}

TEST_F(SettingsTest, DelayChangeAppliesAtTheNextPlayFromTheStart) {
  Open("{100}{150}A\r\n");
  play.DelayUp();  // 3.1 s
  Play();
  backend.AdvanceBy(7099);
  EXPECT_NE(OverlayText(), "A");
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "A");
}

}  // namespace
}  // namespace telvora::testing

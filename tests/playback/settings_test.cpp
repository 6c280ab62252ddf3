// Frame rate, delay, hold and speed, and their read-outs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "playback_fixture.h"

namespace telvora::testing {
namespace {

using SettingsTest = PlaybackFixture;

// One step is 0.05: from 25, twenty steps up give 26 and two steps down give 24,9. The text drops
// trailing zeros, while the label keeps two decimals.
TEST_F(SettingsTest, FrameRateStepsAreWrittenInTheGeneralFormat) {
  const struct {
    int steps;  // positive up, negative down
    const char* text;
    const char* readout;
  } cases[] = {{1, "25,05", "25,05"}, {20, "26", "26,00"}, {-2, "24,9", "24,90"}};
  for (const auto& c : cases) {
    // All cases share the fixture's one player, so each starts again from 25.
    play.SetFrameRateText("25");
    for (int i = 0; i < std::abs(c.steps); ++i) {
      c.steps > 0 ? play.FrameRateUp() : play.FrameRateDown();
    }
    EXPECT_EQ(play.frame_rate_text(), c.text) << c.steps;
    EXPECT_EQ(ControlNamed<ui::Label>(panel, "FPSLbL").text(), c.readout) << c.steps;
  }
}

TEST_F(SettingsTest, ReadOutsStartInTheUsersDecimalForm) {
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "FPSLbL").text(), "25,00");
  ui::headless::HeadlessBackend dot_backend;
  // Set before the program is built, since the first check below reads a label that no step has
  // touched yet.
  dot_backend.decimal_separator = '.';
  ui::Application dot_app{dot_backend};
  Program dot_program{dot_app, {}};
  EXPECT_EQ(ControlNamed<ui::Label>(dot_program.panel(), "FPSLbL").text(), "25.00");
  dot_program.playback().FrameRateUp();
  EXPECT_EQ(dot_program.playback().frame_rate_text(), "25.05");
}

// From 0,1 one step down leaves 0,05. Another would reach 0, so it changes neither the text nor
// the label.
TEST_F(SettingsTest, FrameRateNeverStepsToZeroOrBelow) {
  play.SetFrameRateText("0,1");
  play.FrameRateDown();
  EXPECT_EQ(play.frame_rate_text(), "0,05");
  play.FrameRateDown();
  play.FrameRateDown();
  EXPECT_EQ(play.frame_rate_text(), "0,05");
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "FPSLbL").text(), "0,05");
  // Refused steps leave no debt: a single step up is enough to get back to 0,1.
  play.FrameRateUp();
  EXPECT_EQ(play.frame_rate_text(), "0,1");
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
       [&] { return play.delay_text(); }, ControlNamed<ui::Label>(panel, "Label12"),
       [&] { play.DelayUp(); }, [&] { play.DelayDown(); }},
      {"hold", [&](std::string t) { play.SetHoldText(std::move(t)); },
       [&] { return play.hold_text(); }, ControlNamed<ui::Label>(panel, "Label11"),
       [&] { play.HoldUp(); }, [&] { play.HoldDown(); }},
  };
  // From 1, one step up gives 2; three steps down would end at -1, but the value stops at 0.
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
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "AcelLbl").text(), "Speed: -2");
  // From -2, fifteen steps would reach 13; the speed stops at 10.
  for (int i = 0; i < 15; ++i) play.SpeedUp();
  EXPECT_EQ(play.speed(), 10);
  // A marker text shows any rewrite of the label, even one that would put the same speed back.
  ControlNamed<ui::Label>(panel, "AcelLbl").SetText("untouched");
  play.SpeedUp();
  EXPECT_EQ(play.speed(), 10);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "AcelLbl").text(), "untouched");
}

// Frame 100 at 25 frames per second is 4000 ms; with the delay of 3100 ms the cue is due at 7100
// ms. The checks stand on both sides of that millisecond.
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

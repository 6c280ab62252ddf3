// The playback model alone, with no window: what its commands tell the view.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "playback/playback.h"
#include "playback/virtual_host.h"
#include "recording_view.h"

namespace telvora::testing {
namespace {

using Calls = std::vector<std::string>;

class ModelTest : public ::testing::Test {
 protected:
  VirtualHost host;
  RecordingView view;
  Playback model{host};
  std::vector<std::string> reports;

  ModelTest() {
    model.AddCueDisplay(view);
    model.AddTransportView(view);
    model.OnSkippedLines = [this](const std::string& failure) { reports.push_back(failure); };
  }

  ~ModelTest() override {
    if (!script_.empty()) std::filesystem::remove(script_);
  }

  void Open(const std::string& content) {
    script_ = (std::filesystem::temp_directory_path() /
               ("telvora_model_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".sub"))
                  .string();
    std::ofstream(script_, std::ios::binary) << content;
    model.Open(script_);
  }
  // Steps the clock tick by tick until playback has stopped by itself.
  void RunToTheEnd() {
    for (int i = 0; i < 1000 && !model.flags().open; ++i) host.AdvanceToNextAlarm(60'000);
    ASSERT_TRUE(model.flags().open) << "playback did not end by itself";
  }

 private:
  std::string script_;
};

// The panel's transport spots and the hot keys share these: each acts only
// while its flag is set, and only then shows its pressed picture.
TEST_F(ModelTest, PressedCommandsActOnlyWhileEnabledAndSetTheirPictures) {
  const struct {
    const char* step;
    std::function<void()> act;
    Calls pressed;  // the pressed pictures the step sets
    const char* flags;
  } steps[] = {
      {"Play with no script", [&] { model.PressPlay(); }, {}, "1000000"},
      {"Pause with no script", [&] { model.PressPause(); }, {}, "1000000"},
      {"Stop with no script", [&] { model.PressStop(); }, {}, "1000000"},
      {"Open", [&] { Open("{100}{150}A\r\n{200}{250}B\r\n"); }, {}, "1110000"},
      {"Pause before Play", [&] { model.PressPause(); }, {}, "1110000"},
      {"Play", [&] { model.PressPlay(); }, {"pressed play on"}, "0011111"},
      {"Play while playing", [&] { model.PressPlay(); }, {}, "0011111"},
      {"Pause", [&] { model.PressPause(); }, {"pressed pause on"}, "0101000"},
      {"Play while paused", [&] { model.PressPlay(); }, {"pressed play on"}, "0001111"},
      {"Pause again", [&] { model.PressPause(); }, {"pressed pause off"}, "0111000"},
      {"Stop", [&] { model.PressStop(); }, {"pressed play off"}, "1110000"},
      {"Pause once stopped", [&] { model.PressPause(); }, {}, "1110000"},
  };
  for (const auto& s : steps) {
    view.calls.clear();
    s.act();
    EXPECT_EQ(view.Matching("pressed"), s.pressed) << s.step;
    EXPECT_EQ(model.flags().Table(), s.flags) << s.step;
  }
}

// A cue goes to the view once, whatever the scheduler skips around it, and
// a run that ends by itself lets go of Play and puts the banner back.
TEST_F(ModelTest, ViewGetsEachCueOnceAndTheEndOfTheRun) {
  Open("{100}{150}A\r\n\r\n{300}{350}C|two\r\n{400}{450}D\r\n");
  model.PressPlay();
  host.AdvanceBy(7000);
  EXPECT_EQ(view.Matching("cue"), (Calls{"cue A"}));
  model.Next();  // C at once instead of at 15000
  RunToTheEnd();
  EXPECT_EQ(view.Matching("cue"), (Calls{"cue A", "cue C\rtwo", "cue D"}));
  ASSERT_EQ(reports.size(), 1u);  // the blank line, once
  const Calls end(view.calls.end() - 4, view.calls.end());
  EXPECT_EQ(end, (Calls{"hide", "pressed play off", "banner", "position 0"}));
}

TEST_F(ModelTest, SpeedIsClampedAndOnlyAChangeReachesTheView) {
  const struct {
    int asked;
    int speed;
    Calls shown;
  } cases[] = {
      {0, 0, {}},          {15, 10, {"speed 10"}},    {12, 10, {}},
      {-3, -3, {"speed -3"}}, {-20, -10, {"speed -10"}}, {-11, -10, {}},
  };
  for (const auto& c : cases) {
    view.calls.clear();
    model.SetSpeed(c.asked);
    EXPECT_EQ(model.speed(), c.speed) << c.asked;
    EXPECT_EQ(view.calls, c.shown) << c.asked;
  }
}

}  // namespace
}  // namespace telvora::testing

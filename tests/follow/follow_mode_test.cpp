// The model following a player's clock: the cue due at the position shows
// whichever way the position moves, pauses hold it, the offset and "heard
// it" move the cues, and the transport goes to the player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "follow/follow_clock.h"
#include "playback/playback.h"
#include "playback/virtual_host.h"
#include "tests/follow/fake_source.h"
#include "tests/playback/recording_view.h"

namespace follow {
namespace {

using testing::PositionReport;

// The transport as the model hands it on.
class RecordingTransport : public telvora::PlayerTransport {
 public:
  std::vector<std::string> commands;
  void Play() override { commands.push_back("play"); }
  void Pause() override { commands.push_back("pause"); }
  void Stop() override { commands.push_back("stop"); }
  void SeekTo(int64_t position_ms) override {
    commands.push_back("seek " + std::to_string(position_ms));
  }
};

// Three cues, each up a second (plus the hold of one second).
constexpr const char* kThreeCues =
    "1\n00:00:01,000 --> 00:00:02,000\nA\n\n"
    "2\n00:00:05,000 --> 00:00:06,000\nB\n\n"
    "3\n00:01:10,000 --> 00:01:11,000\nC\n";

class FollowModeTest : public ::testing::Test {
 protected:
  telvora::VirtualHost host;
  telvora::testing::RecordingView view;
  telvora::Playback model{host};
  FollowClock clock{host};
  RecordingTransport transport;

  FollowModeTest() {
    model.AddCueDisplay(view);
    model.AddTransportView(view);
    model.player_transport = &transport;
  }
  ~FollowModeTest() override {
    if (!script_.empty()) std::filesystem::remove(script_);
  }

  void Open(const std::string& content, const char* extension = ".srt") {
    script_ = (std::filesystem::temp_directory_path() /
               ("telvora_follow_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + extension))
                  .string();
    std::ofstream(script_, std::ios::binary) << content;
    model.Open(script_);
  }
  void Tell(const PlayerReport& report) {
    if (clock.Take(report)) model.FollowedClockMoved();
  }
  void PlayingAt(int64_t ms) {
    PlayerReport report = PositionReport(ms, true);
    report.status = PlayStatus::kPlaying;
    Tell(report);
  }
  // The last cue call: "cue X" or "hide" or "blank".
  std::string Shown() const {
    for (auto it = view.calls.rbegin(); it != view.calls.rend(); ++it) {
      if (it->starts_with("cue ") || *it == "hide" || *it == "blank" || *it == "banner") return *it;
    }
    return "";
  }
  // Runs the alarms up to `ms` on the host's clock.
  void RunTo(int64_t ms) { host.AdvanceBy(ms - host.NowMs()); }

 private:
  std::string script_;
};

TEST_F(FollowModeTest, EachCueShowsAtItsOwnTimeWithoutPlay) {
  Open(kThreeCues);
  model.Follow(clock);
  PlayingAt(0);
  const struct {
    int64_t at;
    const char* shown;
  } timeline[] = {{999, "blank"},   {1000, "cue A"}, {2999, "cue A"}, {3000, "hide"},
                  {5000, "cue B"},  {7000, "hide"},  {70'000, "cue C"}, {72'000, "hide"},
                  {500'000, "hide"}};
  for (const auto& t : timeline) {
    RunTo(t.at);
    EXPECT_EQ(Shown(), t.shown) << "at " << t.at;
  }
  EXPECT_TRUE(model.following()) << "nothing ends by itself";
}

TEST_F(FollowModeTest, SeeksEitherWayShowTheCueDueThereAtOnce) {
  Open(kThreeCues);
  model.Follow(clock);
  PlayingAt(0);
  RunTo(100);
  PlayingAt(70'500);
  EXPECT_EQ(Shown(), "cue C");
  PlayingAt(5'200);
  EXPECT_EQ(Shown(), "cue B");
  PlayingAt(1'500);
  EXPECT_EQ(Shown(), "cue A");
  PlayingAt(3'500);
  EXPECT_EQ(Shown(), "hide");
}

TEST_F(FollowModeTest, APauseHoldsTheCueAndWaitsForNothing) {
  Open(kThreeCues);
  model.Follow(clock);
  PlayingAt(0);
  RunTo(1500);
  Tell(StatusReport(PlayStatus::kPaused));
  EXPECT_FALSE(model.change_pending());
  RunTo(60'000);
  EXPECT_EQ(Shown(), "cue A");
  EXPECT_EQ(view.Matching("pressed pause").back(), "pressed pause on");
  Tell(StatusReport(PlayStatus::kPlaying));
  RunTo(61'500);
  EXPECT_EQ(Shown(), "hide");
}

TEST_F(FollowModeTest, TheFrameRateScalesATimeBasedScriptAndConvertsFrames) {
  // At 50 frames per second a script timed for 25 runs twice as fast.
  Open(kThreeCues);
  model.SetFrameRateText("50");
  model.Follow(clock);
  PlayingAt(0);
  RunTo(500);
  EXPECT_EQ(Shown(), "cue A");
  // MicroDVD frames at the file's own rate.
  Open("{1}{1}23.976\n{2398}{2500}Frames\n", ".sub");
  PlayingAt(99'000);
  RunTo(host.NowMs() + 1015);
  EXPECT_EQ(Shown(), "blank");
  RunTo(host.NowMs() + 1);
  EXPECT_EQ(Shown(), "cue Frames");
}

TEST_F(FollowModeTest, DelayArrowsMoveTheOffsetAndSyncRestartsTheCueShown) {
  Open(kThreeCues);
  model.Follow(clock);
  PlayingAt(0);
  model.DelayUp();  // the cues 100 ms later
  EXPECT_EQ(model.sync_adjustment().offset_ms, -100);
  RunTo(1099);
  EXPECT_EQ(Shown(), "blank");
  RunTo(1100);
  EXPECT_EQ(Shown(), "cue A");
  model.DelayDown();
  model.DelayDown();
  EXPECT_EQ(model.sync_adjustment().offset_ms, 100);
  EXPECT_EQ(model.delay_text(), "30") << "the own clock's delay is left alone";
  // Sync: A starts again now, at 1500.
  RunTo(1500);
  model.Sync();
  EXPECT_EQ(model.sync_adjustment().offset_ms, 1000 - 1500);
  RunTo(3499);
  EXPECT_EQ(Shown(), "cue A");
  RunTo(3500);
  EXPECT_EQ(Shown(), "hide");
}

TEST_F(FollowModeTest, TheTransportGoesToThePlayer) {
  Open(kThreeCues);
  model.Follow(clock);
  PlayingAt(0);
  RunTo(1200);
  model.PressPause();
  model.PressPlay();
  model.PressStop();
  model.Next();  // to B
  model.Previous();  // to the line before A: none
  model.BeginSeek();
  model.SeekTo(2);
  model.EndSeek();
  EXPECT_EQ(transport.commands,
            (std::vector<std::string>{"pause", "play", "stop", "seek 5000", "seek 70000"}));
  EXPECT_EQ(Shown(), "cue A") << "the display follows the player, not the command";
}

TEST_F(FollowModeTest, HeardItSetsTheOffsetThenTheRateAndCanBeUndone) {
  // A film at 23.976 frames per second against a script timed for 25: the
  // script's times run 25/23.976 as fast as the film's.
  Open("1\n00:00:10,000 --> 00:00:11,000\nEarly\n\n"
       "2\n00:02:10,000 --> 00:02:11,000\nLate\n");
  model.Follow(clock);
  const double scale = 25.0 / 23.976;
  // "Early" heard 10 ms before it shows: it shows now.
  PlayingAt(0);
  RunTo(9990);
  ASSERT_EQ(Shown(), "blank");
  ASSERT_TRUE(model.HeardIt());
  EXPECT_EQ(Shown(), "cue Early");
  EXPECT_EQ(model.sync_adjustment().offset_ms, 10'000 - 9990);
  EXPECT_DOUBLE_EQ(model.sync_adjustment().scale, 1.0);
  // "Late", two minutes of script on, heard when the slower film gets there.
  const int64_t late_heard = 9990 + std::llround(120'000 / scale);
  RunTo(late_heard);
  ASSERT_EQ(Shown(), "hide") << "at scale 1 it is not due yet";
  ASSERT_TRUE(model.HeardIt());
  EXPECT_NEAR(model.sync_adjustment().scale, scale, 1e-5);
  EXPECT_EQ(Shown(), "cue Late");
  ASSERT_TRUE(model.UndoHeardIt());
  EXPECT_DOUBLE_EQ(model.sync_adjustment().scale, 1.0);
  EXPECT_EQ(model.sync_adjustment().offset_ms, 10);
  EXPECT_FALSE(model.UndoHeardIt()) << "one step only";
}

TEST_F(FollowModeTest, HeardItWorksOnOurOwnClockToo) {
  Open(kThreeCues);
  model.SetDelayText("0");
  model.PressPlay();
  RunTo(1000);
  ASSERT_EQ(Shown(), "cue A");
  // B heard 300 ms before it is due on our clock: it shows now.
  RunTo(4700);
  ASSERT_TRUE(model.HeardIt());
  EXPECT_EQ(Shown(), "cue B");
  EXPECT_EQ(model.sync_adjustment().offset_ms, 300);
  EXPECT_TRUE(model.UndoHeardIt());
}

TEST_F(FollowModeTest, OpeningWhileFollowingFollowsTheNewScriptAndStoppingGoesBackToOurClock) {
  Open(kThreeCues);
  model.Follow(clock);
  PlayingAt(5500);
  EXPECT_EQ(Shown(), "cue B");
  Open("1\n00:00:05,000 --> 00:00:09,000\nNew\n");
  EXPECT_EQ(Shown(), "cue New");
  EXPECT_TRUE(model.flags().open);
  model.StopFollowing();
  EXPECT_EQ(Shown(), "banner");
  EXPECT_FALSE(model.change_pending());
  EXPECT_EQ(model.flags().Table(), "1110000");
  model.PressPlay();
  EXPECT_FALSE(model.flags().open) << "our own clock plays again";
}

TEST_F(FollowModeTest, ARunOfBadLinesIsReportedOnceWhenTheFilmPassesIt) {
  std::vector<std::string> reports;
  model.OnSkippedLines = [&](const std::string& failure) { reports.push_back(failure); };
  Open("{25}{50}One\n{x}{75}Bad\n{y}{80}Bad\n{100}{125}Two\n", ".sub");
  model.Follow(clock);
  // As on our own clock: told when the cue before the run shows.
  PlayingAt(0);
  RunTo(999);
  EXPECT_TRUE(reports.empty());
  RunTo(1000);
  ASSERT_EQ(reports.size(), 1u);
  RunTo(4000);
  EXPECT_EQ(Shown(), "cue Two");
  PlayingAt(0);
  RunTo(4000);
  EXPECT_EQ(reports.size(), 1u) << "once";
}

}  // namespace
}  // namespace follow

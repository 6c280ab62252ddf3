// The follower on a virtual clock with made-up players: which one it picks,
// a player gone and back, the panel's commands, a player that cannot take
// them.
#include "follow/player_follower.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "playback/playback.h"
#include "playback/virtual_host.h"
#include "tests/follow/fake_source.h"
#include "tests/playback/recording_view.h"

namespace follow {
namespace {

using testing::FakeSource;
using testing::PositionReport;

// Both abilities are set, so when a test has a command refused, the refusal comes from the fake's
// takes_commands and not from the player's own description.
PlayerInfo Player(const std::string& id, const std::string& name, PlayStatus status) {
  PlayerInfo info;
  info.id = id;
  info.name = name;
  info.status = status;
  info.can_play_pause = true;
  info.can_seek = true;
  return info;
}

class PlayerFollowerTest : public ::testing::Test {
 protected:
  telvora::VirtualHost host;
  telvora::testing::RecordingView view;
  telvora::Playback model{host};
  // Not owned: both point into the sources that the follower holds, so they are valid only until
  // follower is reset.
  FakeSource* mpris = nullptr;
  FakeSource* mpv = nullptr;
  std::unique_ptr<PlayerFollower> follower;
  std::vector<std::string> notices;

  PlayerFollowerTest() {
    model.AddCueDisplay(view);
    model.AddTransportView(view);
    std::vector<std::unique_ptr<PlayerSource>> sources;
    sources.push_back(std::make_unique<FakeSource>());
    sources.push_back(std::make_unique<FakeSource>());
    // Taken before the vector is moved into the follower. The move hands over the unique_ptrs but
    // leaves the fakes where they are on the heap, so the pointers stay good.
    mpris = static_cast<FakeSource*>(sources[0].get());
    mpv = static_cast<FakeSource*>(sources[1].get());
    follower = std::make_unique<PlayerFollower>(host, model, std::move(sources));
    follower->OnNotice = [this](const std::string& text) { notices.push_back(text); };
    // The fixture's address in the name keeps apart the scripts of fixtures alive at the same time
    // in one process.
    script_ = (std::filesystem::temp_directory_path() /
               ("telvora_follower_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".srt"))
                  .string();
    // Cue A runs from 1000 to 2000 ms and cue B from 5000 to 6000 ms; the positions in the tests
    // are picked against these. The unnamed stream is closed at the end of the statement, so the
    // text is on disk before Open reads it.
    std::ofstream(script_, std::ios::binary)
        << "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:05,000 --> 00:00:06,000\nB\n";
    model.Open(script_);
  }
  ~PlayerFollowerTest() override {
    // notices is declared after follower and would be destroyed before it. Resetting here ends the
    // follower while the vector its callback writes to still exists.
    follower.reset();
    std::filesystem::remove(script_);
  }
  // Gives the latest recorded cue call, such as "cue B", or an empty string when there was none.
  // It does not tell whether that cue is still on screen.
  std::string LastCue() const {
    const std::vector<std::string> cues = view.Matching("cue ");
    return cues.empty() ? "" : cues.back();
  }

 private:
  std::string script_;
};

TEST_F(PlayerFollowerTest, AutomaticFollowsThePlayerThatPlaysAndKeepsIt) {
  mpris->players = {Player("mpris:a", "Alpha", PlayStatus::kPaused),
                    Player("mpris:b", "Beta", PlayStatus::kStopped)};
  follower->Choose(*ParseFollowChoice("auto"));
  EXPECT_FALSE(model.following()) << "nothing plays";
  EXPECT_EQ(follower->StateText(), "Auto: none plays");
  mpris->players[1].status = PlayStatus::kPlaying;
  mpris->Change();
  ASSERT_TRUE(model.following());
  EXPECT_EQ(follower->StateText(), "Beta");
  EXPECT_EQ(mpris->watched, "mpris:b");
  EXPECT_EQ(mpv->watched, std::nullopt);
  // Alpha starts playing too: Beta is kept while it exists.
  mpris->players[0].status = PlayStatus::kPlaying;
  // With Beta paused, Alpha is the only one playing, so a follower that simply picked whichever
  // player plays would switch here.
  mpris->players[1].status = PlayStatus::kPaused;
  mpris->Change();
  EXPECT_EQ(follower->followed()->id, "mpris:b");
}

TEST_F(PlayerFollowerTest, ReportsOfTheFollowedPlayerDriveTheCuesOthersAreIgnored) {
  mpv->players = {Player("mpv:/s", "mpv", PlayStatus::kPlaying)};
  follower->Choose(*ParseFollowChoice("mpv:/s"));
  PlayerReport at = PositionReport(5200, true);
  // 1200 ms lies inside cue A, so taking this report by mistake would show up as "cue A".
  mpv->Report("mpv:/other", PositionReport(1200, true));  // not the player followed
  EXPECT_EQ(LastCue(), "");
  mpv->Report("mpv:/s", at);
  EXPECT_EQ(LastCue(), "cue B");
}

TEST_F(PlayerFollowerTest, APlayerGoneHoldsTheCueAndIsFollowedAgainWhenBack) {
  mpv->players = {Player("mpv:/s", "mpv", PlayStatus::kPlaying)};
  follower->Choose(*ParseFollowChoice("mpv:/s"));
  mpv->Report("mpv:/s", PositionReport(1200, true));
  ASSERT_EQ(LastCue(), "cue A");
  mpv->players.clear();
  mpv->Change();
  EXPECT_EQ(follower->StateText(), "mpv is gone");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "mpv is gone: the cue stays until it comes back.");
  // Had the clock run on from 1200 ms, these ten seconds would have passed the end of A and the
  // whole of B.
  host.AdvanceBy(10'000);
  EXPECT_EQ(view.calls.back(), "pressed pause on") << "held, not hidden";
  EXPECT_EQ(LastCue(), "cue A");
  // The same id returns without another Choose, so the earlier choice must have outlived the
  // player's absence.
  mpv->players = {Player("mpv:/s", "mpv", PlayStatus::kPlaying)};
  mpv->Change();
  EXPECT_EQ(follower->StateText(), "mpv");
  EXPECT_EQ(mpv->watched, "mpv:/s");
  mpv->Report("mpv:/s", PositionReport(5100, true));
  EXPECT_EQ(LastCue(), "cue B");
}

TEST_F(PlayerFollowerTest, ThePanelsCommandsGoToThePlayer) {
  mpv->players = {Player("mpv:/s", "mpv", PlayStatus::kPlaying)};
  follower->Choose(*ParseFollowChoice("mpv:/s"));
  mpv->Report("mpv:/s", PositionReport(1200, true));
  model.PressPause();
  // The paused state comes back as a report, as from a real player; the next press of Pause then
  // sends play.
  mpv->Report("mpv:/s", StatusReport(PlayStatus::kPaused));
  model.PressPause();  // paused: Pause resumes
  model.PressStop();
  model.Next();
  // Next goes to the start of cue B: 5000 ms, sent to the player as 5000000 microseconds.
  EXPECT_EQ(mpv->commands, (std::vector<std::string>{"pause mpv:/s", "play mpv:/s",
                                                      "stop mpv:/s", "seek mpv:/s 5000000"}));
  EXPECT_FALSE(follower->suspended());
}

TEST_F(PlayerFollowerTest, APlayerThatCannotTakeACommandLeavesItToOurClockUntilChosenAgain) {
  mpv->players = {Player("mpv:/s", "mpv", PlayStatus::kPlaying)};
  mpv->takes_commands = false;
  follower->Choose(*ParseFollowChoice("mpv:/s"));
  mpv->Report("mpv:/s", PositionReport(1200, true));
  model.PressPause();
  EXPECT_TRUE(follower->suspended());
  EXPECT_EQ(follower->StateText(), "mpv: own clock");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("mpv cannot pause"), std::string::npos) << notices[0];
  // Our clock holds; the player's word is not taken meanwhile.
  host.AdvanceBy(10'000);
  mpv->Report("mpv:/s", PositionReport(11'200));
  EXPECT_EQ(LastCue(), "cue A");
  model.PressPause();  // resumes our clock
  // The clock was held at 1200 ms, so 4000 more gives 5200, inside cue B.
  host.AdvanceBy(4000);
  EXPECT_EQ(LastCue(), "cue B");
  follower->Choose(*ParseFollowChoice("mpv:/s"));
  EXPECT_FALSE(follower->suspended());
  // 1300 ms is behind our clock's 5200, so cue A can only come from the player's report.
  mpv->Report("mpv:/s", PositionReport(1300));
  EXPECT_EQ(LastCue(), "cue A") << "the player's position counts again at once";
}

TEST_F(PlayerFollowerTest, OwnClockStopsFollowingAndHoldsSourceNoticesUntilAPlayerIsWanted) {
  mpv->players = {Player("mpv:/s", "mpv", PlayStatus::kPlaying)};
  follower->Choose(*ParseFollowChoice("mpv:/s"));
  EXPECT_TRUE(model.following());
  follower->Choose(*ParseFollowChoice("off"));
  EXPECT_FALSE(model.following());
  EXPECT_EQ(mpv->watched, std::nullopt);
  EXPECT_EQ(follower->StateText(), "Own clock");
  std::vector<std::string> source_notices;
  follower->OnSourceNotice = [&](const std::string& text) { source_notices.push_back(text); };
  // Raised while the choice is "off", so the follower keeps the text and delivers it once "auto"
  // is chosen.
  mpris->OnNotice("no media session");
  EXPECT_TRUE(source_notices.empty());
  follower->Choose(*ParseFollowChoice("auto"));
  EXPECT_EQ(source_notices, (std::vector<std::string>{"no media session"}));
  EXPECT_TRUE(notices.empty()) << "a source's notice is read, not glimpsed";
}

}  // namespace
}  // namespace follow

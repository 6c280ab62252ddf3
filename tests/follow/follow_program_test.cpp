// The whole program following a player (a made-up one: the real sources
// have their own tests against real players): hot keys leave the player's
// keys to it, the panel's transport goes to the player, the Player control
// chooses, and the panel says what is followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "follow/player_follower.h"
#include "hook_contract/key_names.h"
#include "overlay/form2.h"
#include "panel/form1.h"
#include "playback/playback.h"
#include "shell/panel_menu.h"
#include "shell/program.h"
#include "tests/follow/fake_source.h"
#include "tests/support/control_named.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"
#include "ui/monitors.h"

namespace follow {
namespace {

using testing::FakeSource;
using testing::PositionReport;

// The vector owns the fake, while `source` keeps a plain pointer to it for the test to drive.
// Moving the vector into the program moves the unique_ptr, not the fake, so that pointer stays
// good until the program lets its sources go.
std::vector<std::unique_ptr<PlayerSource>> OneSource(FakeSource*& source) {
  std::vector<std::unique_ptr<PlayerSource>> sources;
  sources.push_back(std::make_unique<FakeSource>());
  source = static_cast<FakeSource*>(sources.back().get());
  // The id is the one the tests pass to ParseFollowChoice, so the choice has a player to match
  // from the start.
  PlayerInfo mpv;
  mpv.id = "mpv:/tmp/mpv.sock";
  mpv.name = "mpv";
  mpv.status = PlayStatus::kPlaying;
  source->players = {mpv};
  return sources;
}

class FollowProgramTest : public ::testing::Test {
 protected:
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  // Has to stand before `program`: members are initialised in this order, and a later nullptr
  // would wipe out the pointer OneSource has just stored.
  FakeSource* source = nullptr;
  telvora::Program program{app, {}, std::nullopt, OneSource(source),
                           ParseFollowChoice("mpv:/tmp/mpv.sock")};
  telvora::TForm1& panel = program.panel();
  telvora::TForm2& overlay = program.overlay();
  telvora::Playback& playback = program.playback();

  // Leaves each test 1.5 s into the film, inside cue A (1 s to 2 s), with the player reported as
  // moving. The script is opened before the position is reported.
  FollowProgramTest() {
    overlay.FirstActivation = false;
    script_ = (std::filesystem::temp_directory_path() /
               ("telvora_follow_program_" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                ".srt"))
                  .string();
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before the panel opens it.
    std::ofstream(script_, std::ios::binary)
        << "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:05,000 --> 00:00:06,000\nB\n";
    // Queued before the click, since the open dialog has nobody to answer it.
    backend.open_dialog_answers.push_back(script_);
    panel.Button1Click();
    source->Report("mpv:/tmp/mpv.sock", PositionReport(1500, true));
  }
  ~FollowProgramTest() override { std::filesystem::remove(script_); }

  // Sends the panel the hot key message directly, with no hook involved: the key's agreed name
  // becomes an atom, and the atom travels in the message's last parameter.
  void Key(unsigned vk) {
    const uint16_t atom = backend.AddAtom(hotkeys::HotkeyNameFor(vk));
    panel.OnWindowMessage(hotkeys::kHotkeyMessage, 0, atom);
  }
  std::string Label(const char* name) { return ControlNamed<ui::Label>(panel, name).text(); }

 private:
  std::string script_;
};

// The start-up shows the splash before any source connects (a session
// bus's connection is not the splash's to wait for).
TEST(FollowProgramStartTest, TheSourcesStartOnceTheSplashIsUp) {
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  FakeSource* source = nullptr;
  telvora::Program program{app, {}, std::nullopt, OneSource(source),
                           ParseFollowChoice("mpv:/tmp/mpv.sock")};
  EXPECT_EQ(source->starts, 0) << "not while the windows are made";
  EXPECT_EQ(source->watched, "mpv:/tmp/mpv.sock") << "the choice waits for the start";
  std::vector<int> starts_while_modal;
  // Closes each modal form as it comes up, so Run gets past it, and notes how often the source had
  // been started by then.
  backend.while_modal = [&](ui::Form& form) {
    starts_while_modal.push_back(source->starts);
    form.Close();
  };
  // Stands in for the user closing the overlay, so that Run leaves its loop.
  backend.loop_body = [&] { program.overlay().Close(); };
  program.Run();
  // The first 1 shows the start came no later than the splash, the second that nothing started the
  // source again before the exit.
  EXPECT_EQ(starts_while_modal, (std::vector<int>{1, 1})) << "the splash, then the exit box";
  EXPECT_EQ(source->starts, 1);
}

TEST_F(FollowProgramTest, TheFollowedCueShowsAndThePanelSaysWhatIsFollowed) {
  EXPECT_TRUE(playback.following());
  EXPECT_EQ(overlay.cue_text(), "A");
  EXPECT_EQ(Label("PlayerLbl"), "mpv");
  EXPECT_EQ(Label("SyncLbl"), "Sync +0.0 s");
}

TEST_F(FollowProgramTest, ThePlayersKeysAreLeftToItAndNeverMoveOurClock) {
  for (const unsigned vk : {hotkeys::kVkSpace, hotkeys::kVkReturn, hotkeys::kVkS,
                            hotkeys::kVkLeft, hotkeys::kVkRight, hotkeys::kVkUp,
                            hotkeys::kVkDown}) {
    Key(vk);
  }
  EXPECT_TRUE(source->commands.empty()) << "a key that reached the player would act twice";
  EXPECT_EQ(playback.speed(), 0) << "players seek with Up and Down";
  EXPECT_TRUE(playback.following());
  EXPECT_EQ(overlay.cue_text(), "A");
}

TEST_F(FollowProgramTest, InsertIsHeardItAndTheOffsetShows) {
  // From 1500 ms the film moves to 3500 ms. A ended at 2000 and was held until 3000, so nothing is
  // up when the key comes.
  backend.AdvanceBy(2000);  // 3.5 s into the film: B is next
  Key(hotkeys::kVkInsert);
  EXPECT_EQ(overlay.cue_text(), "B");
  EXPECT_EQ(playback.sync_adjustment().offset_ms, 5000 - 3500);
  EXPECT_EQ(Label("SyncLbl"), "Sync +1.5 s");
  // Taken back from the menu.
  backend.popup_menu_choices.push_back({telvora::kUndoHeardItEntry});
  // The headless menu picks the undo entry queued just before, so the entry is tested along with
  // the undo behind it.
  program.menu().Show({0, 0}, panel);
  EXPECT_EQ(Label("SyncLbl"), "Sync +0.0 s");
  EXPECT_FALSE(overlay.Label2.visible()) << "3.5 s in, A is over and B not yet due";
}

TEST_F(FollowProgramTest, ThePanelsPauseGoesToThePlayer) {
  // Clicking the picture rather than calling the model also covers the panel's wiring from image
  // to player.
  backend.Click(panel, ui::CentreOf(ControlNamed(panel, "Image1").bounds()));
  EXPECT_EQ(source->commands, (std::vector<std::string>{"pause mpv:/tmp/mpv.sock"}));
}

TEST_F(FollowProgramTest, ThePlayerControlListsThePlayersAndChoosesOwnClock) {
  // Queued first, because the menu is answered while the click is still being handled.
  backend.popup_menu_choices.push_back({telvora::kOwnClockEntry});
  backend.Click(panel, ui::CentreOf(ControlNamed(panel, "PlayerLbl").bounds()));
  ASSERT_EQ(backend.popup_menus.size(), 1u);
  const std::vector<ui::MenuEntry>& entries = backend.popup_menus[0].entries;
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].text, "Own clock");
  EXPECT_EQ(entries[1].text, "Automatic");
  EXPECT_EQ(entries[3].text, "mpv");
  // The recorded entries show the menu as it opened, when mpv was still followed; the checks below
  // see the state after the choice.
  EXPECT_TRUE(entries[3].checked);
  EXPECT_FALSE(playback.following());
  EXPECT_EQ(Label("PlayerLbl"), "Own clock");
  EXPECT_EQ(Label("SyncLbl"), "");
}

}  // namespace
}  // namespace follow

namespace follow {
namespace {

// A source's notice (a missing system service) is read in a message box,
// once the start-up is through; not a moment's words on the overlay.
TEST(FollowProgramStartUp, ASourcesNoticeIsShownInABoxOnceTheStartUpIsThrough) {
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  FakeSource* source = nullptr;
  telvora::Program program{app, {}, std::nullopt, OneSource(source), ParseFollowChoice("auto")};
  // Raised before the overlay is placed, so the program has to keep the text until it can show it.
  source->OnNotice("This system has no media session to follow.");
  EXPECT_TRUE(backend.message_boxes.empty()) << "not over the splash";
  // Signals that the overlay is in place, which is what lets the waiting notice out.
  program.overlay().OnPlaced();
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text, "This system has no media session to follow.");
  EXPECT_EQ(backend.message_boxes[0].caption, "Telvora");
}

}  // namespace
}  // namespace follow

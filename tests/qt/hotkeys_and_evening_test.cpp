// Hot keys observed on the X server while another window has the keyboard
// (that window still gets every key), and a whole evening as a user has
// it: a script opened, Play on the panel, the first cue at 7 s, Space from
// the player's window, the banner again after the last cue.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "playback/idle_banner.h"
#include "tests/qt/qt_program.h"
#include "tests/qt/x_probe.h"

namespace qt_test {
namespace {

// Frames at 25 per second: the first cue is due 4 s into the film, 7 s
// after Play with the start delay of 3 s.
constexpr char kScript[] =
    "{100}{150}First cue at seven\n"
    "{175}{200}The last cue\n";

// In a folder of its own: the dialog lists it at once.
class ScriptFile {
 public:
  ScriptFile() {
    char folder_name[] = "/tmp/telvora-qt-XXXXXX";
    if (mkdtemp(folder_name) != nullptr) folder = folder_name;
    path = folder + "/evening.sub";
    std::ofstream(path) << kScript;
  }
  ~ScriptFile() {
    std::remove(path.c_str());
    rmdir(folder.c_str());
  }
  std::string folder;
  std::string path;
};

std::string ScreenPoint(const ui::Form& form, ui::Point client) {
  return std::to_string(form.bounds().left + client.x) + " " +
         std::to_string(form.bounds().top + client.y);
}

constexpr ui::Point kPlaySpot{351, 44};

TEST(LinuxHotKeys, RightAndSpaceReachBothTheFocusedWindowAndTelvora) {
  XConnection x;
  ScriptFile script;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.panel.hotkeys.installed());
  run.app.Dispatch([&] { run.playback.Open(script.path); });
  run.app.Dispatch([&] { run.playback.PressPlay(); });
  ASSERT_TRUE(run.playback.cue_timer().enabled());

  PlainWindow player(x.get(), {20, 20, 240, 160}, 0x204080, true);
  player.Focus();
  PumpFor(100);

  // Right: the next cue at once, 7 s early.
  ASSERT_TRUE(Xdotool("key Right"));
  EXPECT_TRUE(PumpUntil([&] { return run.overlay.Label2.text() == "First cue at seven"; }, 3000));
  // Space: paused, and the cue timers stand still.
  ASSERT_TRUE(Xdotool("key space"));
  EXPECT_TRUE(PumpUntil([&] { return !run.playback.hide_timer().enabled(); }, 3000));
  EXPECT_FALSE(run.playback.flags().next);
  PumpUntil([&] {
    player.Poll();
    return player.keys.size() >= 2;
  });
  EXPECT_EQ(player.keys, (std::vector<std::string>{"Right", "space"}))
      << "the keys were observed, not taken";
}

TEST(LinuxEvening, PlayPauseFromThePlayerAndTheBannerReturns) {
  XConnection x;
  ScriptFile script;
  QtProgram run;
  ASSERT_TRUE(run.Start());

  run.app.Dispatch([&] { run.playback.Open(script.path); });
  ASSERT_TRUE(PumpUntil([&] { return run.playback.flags().play; }, 8000)) << "the script opened";
  EXPECT_FALSE(run.playback.cue_timer().enabled());

  ASSERT_TRUE(Xdotool("mousemove " + ScreenPoint(run.panel, kPlaySpot) + " click 1"));
  ASSERT_TRUE(PumpUntil([&] { return run.playback.cue_timer().enabled(); }, 3000));
  const int64_t wait_ms = run.playback.cue_timer().due_ms() - run.backend.NowMs();
  EXPECT_LE(wait_ms, 7000);
  EXPECT_GT(wait_ms, 6500) << "the first cue is due 7 s after Play";
  const int64_t due = run.playback.cue_timer().due_ms();
  ASSERT_TRUE(PumpUntil([&] { return run.overlay.Label2.text() == "First cue at seven"; }, 9000));
  EXPECT_GE(run.backend.NowMs(), due) << "never before its time";

  // Space in the player's window pauses, and again resumes.
  PlainWindow player(x.get(), {20, 20, 240, 160}, 0x204080, true);
  player.Focus();
  PumpFor(100);
  ASSERT_TRUE(Xdotool("key space"));
  EXPECT_TRUE(PumpUntil([&] { return !run.playback.hide_timer().enabled(); }, 3000));
  ASSERT_TRUE(Xdotool("key space"));
  EXPECT_TRUE(PumpUntil([&] { return run.playback.hide_timer().enabled(); }, 3000));
  player.Poll();
  EXPECT_EQ(player.keys, (std::vector<std::string>{"space", "space"}));

  EXPECT_TRUE(PumpUntil([&] { return run.overlay.Label2.text() == "The last cue"; }, 9000));
  EXPECT_TRUE(
      PumpUntil([&] { return run.overlay.Label2.text() == telvora::kIdleBanner; }, 9000))
      << "the banner comes back after the last cue";
  EXPECT_FALSE(run.playback.cue_timer().enabled());
}

}  // namespace
}  // namespace qt_test

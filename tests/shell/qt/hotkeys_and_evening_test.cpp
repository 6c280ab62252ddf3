// Hot keys observed on the X server while another window has the keyboard
// (that window still gets every key), and a whole evening as a user has
// it: a script opened through the dialog, Play on the panel, the first cue at 7 s, Space from
// the player's window, the banner again after the last cue.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QString>

#include <string>
#include <vector>

#include "playback/idle_banner.h"
#include "tests/shell/qt/open_dialog_steps.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/script_file.h"
#include "tests/shell/qt/x_probe.h"

namespace qt_test {
namespace {

// Frames at 25 per second: the first cue is due 4 s into the film, 7 s
// after Play with the start delay of 3 s.
constexpr char kScript[] =
    "{100}{150}First cue at seven\n"
    "{175}{200}The last cue\n";


TEST(LinuxHotKeys, RightAndSpaceReachBothTheFocusedWindowAndTelvora) {
  XConnection x;
  const ScriptFile script("evening.sub", kScript);
  QtProgram run;
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.panel.hotkeys.installed());
  run.app.Dispatch([&] { run.playback.Open(script.path); });
  run.app.Dispatch([&] { run.playback.PressPlay(); });
  ASSERT_TRUE(run.playback.change_pending());

  PlainWindow player(x.get(), {20, 20, 240, 160}, 0x204080, true);
  player.Focus();
  PumpFor(100);

  // Right: the next cue at once, 7 s early.
  ASSERT_TRUE(Xdotool("key Right"));
  EXPECT_TRUE(PumpUntil([&] { return run.overlay.Label2.text() == "First cue at seven"; }, 3000));
  // Space: paused, and the cue timers stand still.
  ASSERT_TRUE(Xdotool("key space"));
  EXPECT_TRUE(PumpUntil([&] { return !run.playback.hide_pending(); }, 3000));
  EXPECT_FALSE(run.playback.flags().next);
  PumpUntil([&] {
    player.Poll();
    return player.keys.size() >= 2;
  });
  EXPECT_EQ(player.keys, (std::vector<std::string>{"Right", "space"}))
      << "the keys were observed, not taken";
}

// Enter in the player's window while the open dialog is up: the transport
// waits behind the dialog, and the script chosen in it loads stopped.
TEST(LinuxHotKeys, EnterBehindTheOpenDialogStartsNothing) {
  XConnection x;
  const ScriptFile held("held.sub", kScript);
  const ScriptFile chosen("chosen.sub", kScript);
  QtProgram run;
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.panel.hotkeys.installed());
  run.app.Dispatch([&] { run.playback.Open(held.path); });
  ASSERT_EQ(run.playback.flags().Table(), "1110000");
  PlainWindow player(x.get(), {20, 20, 240, 160}, 0x204080, true);
  std::string behind;
  int polls = 0;
  ASSERT_TRUE(WithOpenDialog(
      run, {[&] {
              player.Focus();
              return Xdotool("key Return");
            },
            [&] {
              player.Poll();
              // The player had the key; a few more turns for the panel's copy.
              return !player.keys.empty() && ++polls > 6;
            },
            [&] {
              behind = run.playback.flags().Table();
              auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
              if (dialog == nullptr) return false;
              dialog->selectFile(QString::fromStdString(chosen.path));
              // As the dialog's own Open button does (public through QDialog).
              static_cast<QDialog*>(dialog)->accept();
              return true;
            }}));
  EXPECT_EQ(behind, "1110000") << "the run started behind the dialog";
  EXPECT_EQ(run.playback.script_path(), chosen.path);
  EXPECT_EQ(run.playback.flags().Table(), "1110000");
  EXPECT_FALSE(run.playback.change_pending());
  // With the dialog gone the same key from the player's window plays: it
  // did reach the program behind the dialog too.
  player.Focus();
  ASSERT_TRUE(Xdotool("key Return"));
  EXPECT_TRUE(PumpUntil([&] { return run.playback.flags().Table() == "0011111"; }, 3000));
}

TEST(LinuxHotKeys, EveryPressOfAKeyTypedQuicklyCounts) {
  XConnection x;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  PlainWindow player(x.get(), {20, 20, 240, 160}, 0x204080, true);
  player.Focus();
  PumpFor(100);
  // Faster than the panel reads them: the same key's name is posted three
  // times before the first is read.
  ASSERT_TRUE(Xdotool("key --delay 1 Up Up Up"));
  EXPECT_TRUE(PumpUntil([&] { return run.playback.speed() == 3; }, 3000))
      << "speed " << run.playback.speed();
  PumpFor(200);
  EXPECT_EQ(run.playback.speed(), 3);
}

TEST(LinuxEvening, PlayPauseFromThePlayerAndTheBannerReturns) {
  const ScriptFile script("evening.sub", kScript);
  QtProgram run;
  ASSERT_TRUE(run.Start());

  ASSERT_TRUE(OpenThroughTheDialog(run, script.path));
  ASSERT_TRUE(PumpUntil([&] { return run.playback.flags().play; }, 8000)) << "the script opened";
  EXPECT_FALSE(run.playback.change_pending());

  ASSERT_TRUE(QtProgram::ClickOn(ControlNamed(run.panel, "Play")));
  ASSERT_TRUE(PumpUntil([&] { return run.playback.change_pending(); }, 3000));
  const int64_t wait_ms = run.playback.change_due_ms() - run.backend.NowMs();
  EXPECT_LE(wait_ms, 7000);
  EXPECT_GT(wait_ms, 6500) << "the first cue is due 7 s after Play";
  const int64_t due = run.playback.change_due_ms();
  ASSERT_TRUE(PumpUntil([&] { return run.overlay.Label2.text() == "First cue at seven"; }, 9000));
  EXPECT_GE(run.backend.NowMs(), due) << "never before its time";

  // Space in the player's window pauses, and again resumes.
  XConnection x;
  PlainWindow player(x.get(), {20, 20, 240, 160}, 0x204080, true);
  player.Focus();
  PumpFor(100);
  ASSERT_TRUE(Xdotool("key space"));
  EXPECT_TRUE(PumpUntil([&] { return !run.playback.hide_pending(); }, 3000));
  ASSERT_TRUE(Xdotool("key space"));
  EXPECT_TRUE(PumpUntil([&] { return run.playback.hide_pending(); }, 3000));
  player.Poll();
  EXPECT_EQ(player.keys, (std::vector<std::string>{"space", "space"}));

  EXPECT_TRUE(PumpUntil([&] { return run.overlay.Label2.text() == "The last cue"; }, 9000));
  EXPECT_TRUE(
      PumpUntil([&] { return run.overlay.Label2.text() == telvora::kIdleBanner; }, 9000))
      << "the banner comes back after the last cue";
  EXPECT_FALSE(run.playback.change_pending());
}

}  // namespace
}  // namespace qt_test

// The settings window on the X server, as a user has it: opened from the
// panel's menu with the keyboard, its fields reached by their mnemonics,
// each change on the overlay at once, Enter for OK and Esc for Cancel; the
// arrows typed into it are the window's, not the speed keys.
#include <QApplication>
#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>

#include "overlay/form2.h"
#include "ui/label.h"
#include "tests/shell/qt/open_dialog_steps.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"

namespace qt_test {
namespace {

QDialog* ActiveSettingsWindow() {
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (dialog == nullptr || dialog->objectName() != "settings" || !dialog->isActiveWindow()) {
    return nullptr;
  }
  return dialog;
}

class SettingsWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(run.Start()); }

  // A right click on the panel, Up to the menu's last entry (Settings…),
  // Enter; then `steps` inside the window. True once they are done and the
  // window is gone.
  bool WithSettingsWindow(std::vector<std::function<bool()>> steps) {
    const ui::Control& label = ControlNamed<ui::Label>(run.panel, "SubtituloLbL");
    const ui::Rect panel = run.panel.bounds();
    const ui::Rect area = label.bounds();
    const int at_x = panel.left + area.left + area.width / 2;
    const int at_y = panel.top + area.top + area.height / 2;
    std::vector<std::function<bool()>> all{
        [=] {
          return Xdotool("mousemove " + std::to_string(at_x) + " " + std::to_string(at_y) +
                         " click 3");
        },
        [] {
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          return menu != nullptr && menu->isVisible() && Xdotool("key Up Return");
        },
        [] { return ActiveSettingsWindow() != nullptr; }};
    all.insert(all.end(), steps.begin(), steps.end());
    const DialogSteps run_steps(std::move(all));
    const bool done = PumpUntil([&] { return run_steps.finished(); }, 20000);
    if (QDialog* left = ActiveSettingsWindow()) left->reject();
    return done && PumpUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
  }

  QtProgram run;
};

TEST_F(SettingsWindowTest, ChangesShowAtOnceAndEnterKeepsThem) {
  int size_while_open = 0;
  ASSERT_TRUE(WithSettingsWindow({
      [] { return Xdotool("key alt+s ctrl+a") && Xdotool("type 40") && Xdotool("key Up"); },
      [&] {
        size_while_open = run.overlay.cue_style().font_size_pt;
        return size_while_open == 41;
      },
      [] { return Xdotool("key alt+c ctrl+a") && Xdotool("type '#00ff00'"); },
      [] { return Xdotool("key alt+t Down"); },
      [&] { return run.overlay.cue_style().position == telvora::CuePosition::kTop; },
      [] { return Xdotool("key Return"); },
  }));
  const telvora::CueStyle& style = run.overlay.cue_style();
  EXPECT_EQ(size_while_open, 41) << "shown while the window was open";
  EXPECT_EQ(style.font_size_pt, 41);
  EXPECT_EQ(style.letter_color, (ui::Color{0, 255, 0}));
  EXPECT_EQ(style.position, telvora::CuePosition::kTop);
  EXPECT_EQ(run.playback.speed(), 0) << "Up in the window is not the speed key";
}

TEST_F(SettingsWindowTest, EscapePutsTheStyleBack) {
  ASSERT_TRUE(WithSettingsWindow({
      [] { return Xdotool("key alt+s ctrl+a") && Xdotool("type 60"); },
      [&] { return run.overlay.cue_style().font_size_pt == 60; },
      [] { return Xdotool("key Escape"); },
  }));
  EXPECT_EQ(run.overlay.cue_style(), telvora::CueStyle{});
}

TEST_F(SettingsWindowTest, ResetToDefaultsByItsMnemonic) {
  run.overlay.SetCueFontSize(50);
  ASSERT_TRUE(WithSettingsWindow({
      [] { return Xdotool("key alt+r"); },
      [&] { return run.overlay.cue_style().font_size_pt == 24; },
      [] { return Xdotool("key Return"); },
  }));
  EXPECT_EQ(run.overlay.cue_style(), telvora::CueStyle{});
}

TEST_F(SettingsWindowTest, TheSecondBelowTheFirstByItsMnemonicShowsAtOnceAndEnterKeepsIt) {
  ASSERT_FALSE(run.overlay.second_cue_below());
  ASSERT_TRUE(WithSettingsWindow({
      [] { return Xdotool("key alt+e"); },
      [&] { return run.overlay.second_cue_below(); },
      [] { return Xdotool("key Return"); },
  }));
  EXPECT_TRUE(run.overlay.second_cue_below());
}

}  // namespace
}  // namespace qt_test

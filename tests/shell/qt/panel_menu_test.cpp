// The program's menu and the hot-key toggle on the X server, as a user has
// them: a right click on the panel, the menu worked with the keyboard (keys
// that are hot keys elsewhere), and Scroll Lock typed into another program.
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "overlay/action_notice.h"
#include "tests/shell/qt/open_dialog_steps.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/script_file.h"
#include "tests/shell/qt/x_probe.h"

namespace qt_test {
namespace {

// "Привет, мир" in Windows-1251, as a SubRip cue 1 s into the film.
constexpr char kCyrillicSrt[] =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\n\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0\r\n";
constexpr char kCyrillicUtf8[] =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80";
constexpr char kMojibake[] =
    "\xC3\x8F\xC3\xB0\xC3\xA8\xC3\xA2\xC3\xA5\xC3\xB2, \xC3\xAC\xC3\xA8\xC3\xB0";

// A locale that names no code page for the test's run: the Western one.
class PlainLocale {
 public:
  PlainLocale() {
    if (const char* value = std::getenv("LC_ALL")) saved_ = value;
    setenv("LC_ALL", "C.UTF-8", 1);
  }
  ~PlainLocale() {
    if (saved_) {
      setenv("LC_ALL", saved_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  std::optional<std::string> saved_;
};

QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

bool RightClickAt(ui::Point at) {
  return Xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 3");
}

ui::Point ScreenCentreOf(const ui::Control& control) {
  const ui::Rect form = control.owner().bounds();
  const ui::Rect area = control.bounds();
  return {form.left + area.left + area.width / 2, form.top + area.top + area.height / 2};
}

TEST(LinuxMenu, ReopenWithEncodingChosenWithTheKeysThatAreHotKeysElsewhere) {
  const PlainLocale locale;
  const ScriptFile script("cyrillic.srt", kCyrillicSrt);
  QtProgram run;
  ASSERT_TRUE(run.Start());
  run.app.Dispatch([&] { run.playback.Open(script.path); });
  ASSERT_EQ(run.playback.script().ShownText(0), kMojibake);

  // Down to "Reopen with encoding", Right into its code pages (the first
  // is active), Down to windows-1251, Enter. As hot keys they would step
  // the speed and start playback.
  std::vector<std::string> submenu;
  const QMenu* top = nullptr;
  DialogSteps in_menu({
      [&] {
        top = OpenMenu();
        return top != nullptr && top->isVisible();
      },
      [] { return Xdotool("key Down") && Xdotool("key Right"); },
      [&] {
        QMenu* open = OpenMenu();
        if (open == nullptr || open == top || open->actions().isEmpty()) return false;
        for (const QAction* action : open->actions()) {
          submenu.push_back(action->text().toStdString());
        }
        return Xdotool("key Down") && Xdotool("key Return");
      },
  });
  ASSERT_TRUE(RightClickAt(ScreenCentreOf(ControlNamed<ui::Label>(run.panel, "SubtituloLbL"))));
  EXPECT_TRUE(PumpUntil([&] { return in_menu.finished() && OpenMenu() == nullptr; }, 15000))
      << "steps done: " << in_menu.done();
  PumpFor(300);
  ASSERT_FALSE(submenu.empty());
  EXPECT_EQ(submenu.front(), "windows-1250");
  EXPECT_EQ(run.playback.script().ShownText(0), kCyrillicUtf8);
  EXPECT_EQ(run.playback.speed(), 0) << "Down in the menu stepped the speed";
  EXPECT_EQ(run.playback.flags().Table(), "1110000") << "Enter in the menu started playback";

  // On screen: the strip's letters are the Cyrillic ones, pixel for pixel
  // as the same text set directly, and unlike the wrong reading.
  XConnection x;
  run.app.Dispatch([&] { run.playback.PressPlay(); });
  ASSERT_TRUE(PumpUntil([&] { return run.overlay.Label2.text() == kCyrillicUtf8; }, 8000));
  PumpFor(200);
  const ui::Rect strip = run.overlay.bounds();
  const std::vector<uint32_t> played = ScreenPixels(x.get(), strip);
  const auto shown_as = [&](const std::string& text) {
    run.overlay.SetCueText(text);
    run.overlay.RepaintCueLabels();
    PumpFor(200);
    return ScreenPixels(x.get(), strip);
  };
  const std::vector<uint32_t> wrong = shown_as(kMojibake);
  const std::vector<uint32_t> right = shown_as(kCyrillicUtf8);
  EXPECT_NE(played, wrong);
  EXPECT_EQ(played, right);
}

TEST(LinuxHotKeys, ScrollLockTurnsThemOffForTypingInAnotherProgramAndOnAgain) {
  XConnection x;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  PlainWindow editor(x.get(), {20, 20, 240, 160}, 0x204080, true);
  editor.Focus();
  PumpFor(100);

  ASSERT_TRUE(Xdotool("key Scroll_Lock"));
  ASSERT_TRUE(PumpUntil([&] { return !run.panel.hotkeys.enabled(); }, 3000));
  EXPECT_EQ(ControlNamed<ui::Label>(run.panel, "HotkeysLbl").text(), "Keys: off");
  EXPECT_TRUE(run.program.action_notice().shown());
  EXPECT_EQ(run.program.action_notice().text_label().text(), "Hot keys off");

  // Typing in the editor: none of it reaches Telvora now.
  ASSERT_TRUE(Xdotool("key Up Up s space Return"));
  PumpUntil([&] {
    editor.Poll();
    return editor.keys.size() >= 6;
  });
  PumpFor(300);
  EXPECT_EQ(run.playback.speed(), 0);
  EXPECT_EQ(run.playback.flags().Table(), "1000000");

  ASSERT_TRUE(Xdotool("key Scroll_Lock"));
  ASSERT_TRUE(PumpUntil([&] { return run.panel.hotkeys.enabled(); }, 3000));
  ASSERT_TRUE(Xdotool("key Up"));
  EXPECT_TRUE(PumpUntil([&] { return run.playback.speed() == 1; }, 3000));
  EXPECT_EQ(run.program.action_notice().text_label().text(), "Speed +1");
  editor.Poll();
  EXPECT_EQ(editor.keys.size(), 8u) << "the editor got every key";
}

}  // namespace
}  // namespace qt_test

// The settings window on Windows, worked as a user works it: opened from
// the panel's menu with the keyboard, fields reached by their mnemonics,
// numbers stepped with the arrows (which are speed keys elsewhere), each
// change on the overlay at once, Enter for OK and Esc for Cancel. And the
// strip's place across two real runs of telvora.exe with one settings file.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell/win32/other_program.h"
#include "tests/shell/win32/program_run.h"
#include "tests/shell/win32/timed_steps.h"
#include "tests/shell/win32/window_probe.h"
#include "tests/support/win32/child_process.h"
#include "tests/support/win32/key_input.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/scratch_folder.h"
#include "ui/settings_dialog.h"
#include "ui/win32/settings_dialog.h"
#include "ui/win32/text_encoding.h"

namespace program_test {
namespace {

namespace ids = ui::win32::settings_ids;
using telvora::testing::PumpFor;
using telvora::testing::PumpUntil;
using telvora::testing::TypeKey;

constexpr DWORD kSettleMs = 300;

// Alt and a letter, as a user presses a mnemonic.
bool TypeMnemonic(WORD letter) {
  INPUT keys[4] = {};
  for (INPUT& key : keys) key.type = INPUT_KEYBOARD;
  keys[0].ki.wVk = VK_MENU;
  keys[1].ki.wVk = letter;
  keys[2].ki.wVk = letter;
  keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
  keys[3].ki.wVk = VK_MENU;
  keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
  return SendInput(4, keys, sizeof(INPUT)) == 4;
}

HWND SettingsWindow() {
  const std::wstring title = ui::win32::Utf8ToWide(ui::kSettingsTitle);
  HWND window = FindWindowW(L"#32770", title.c_str());
  return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

std::string TextOf(HWND dialog, int id) {
  wchar_t text[64] = {};
  GetDlgItemTextW(dialog, id, text, 64);
  return ui::win32::WideToUtf8(text);
}

class SettingsWindowTest : public ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(StartUp()); }

  // A right click on the panel, Up to the menu's last entry (Settings…) and
  // Enter, then `steps` inside the window; true once they are done and the
  // window is gone.
  bool WithSettingsWindow(std::vector<TimedSteps::Step> steps) {
    SetForegroundWindow(WindowOf(panel));
    PumpFor(kSettleMs);
    std::vector<TimedSteps::Step> all{
        [] { return FindVisible("#32768") != nullptr && TypeKey(VK_UP) && TypeKey(VK_RETURN); },
        [] { return SettingsWindow() != nullptr && GetForegroundWindow() == SettingsWindow(); }};
    all.insert(all.end(), steps.begin(), steps.end());
    TimedSteps in_window(std::move(all));
    const POINT at = CentreOf(ControlNamed<ui::Label>(panel, "SubtituloLbL"));
    Mouse(panel, WM_RBUTTONDOWN, at, MK_RBUTTON);
    Mouse(panel, WM_RBUTTONUP, at);
    const bool done =
        PumpUntil([&] { return in_window.finished() && SettingsWindow() == nullptr; }, 15000);
    EXPECT_TRUE(done) << "steps done: " << in_window.done();
    if (HWND left = SettingsWindow()) EndDialog(left, IDCANCEL);
    return done;
  }
};

TEST_F(SettingsWindowTest, ThePanelsSettingsReadOutOpensTheWindow) {
  SetForegroundWindow(WindowOf(panel));
  PumpFor(kSettleMs);
  bool in_front = false;
  TimedSteps in_window({
      [&] {
        in_front = SettingsWindow() != nullptr && GetForegroundWindow() == SettingsWindow();
        return in_front;
      },
      [] { return TypeKey(VK_ESCAPE); }});
  PostClick(WindowOf(panel), CentreOf(ControlNamed<ui::Label>(panel, "SettingsLbl")));
  EXPECT_TRUE(
      PumpUntil([&] { return in_window.finished() && SettingsWindow() == nullptr; }, 15000));
  if (HWND left = SettingsWindow()) EndDialog(left, IDCANCEL);
  EXPECT_TRUE(in_front);
  EXPECT_EQ(overlay.cue_style(), telvora::CueStyle{});
}

TEST_F(SettingsWindowTest, ChangesShowAtOnceAndEnterKeepsThem) {
  int size_while_open = 0;
  std::string size_shown;
  ASSERT_TRUE(WithSettingsWindow({
      [] { return TypeMnemonic('S'); },
      [&] {
        HWND dialog = SettingsWindow();
        if (GetFocus() != GetDlgItem(dialog, ids::kSize)) return false;
        size_shown = TextOf(dialog, ids::kSize);
        SendDlgItemMessageW(dialog, ids::kSize, EM_SETSEL, 0, -1);
        return TypeKey('4') && TypeKey('0') && TypeKey(VK_UP);
      },
      [&] {
        size_while_open = overlay.cue_style().font_size_pt;
        return size_while_open == 41;
      },
      [] {
        // A colour typed in as text (the '#' needs Shift, which TypeKey has not).
        return SetDlgItemTextW(SettingsWindow(), ids::kColour, L"#00ff00") != FALSE;
      },
      [] { return TypeMnemonic('T') && TypeKey(VK_DOWN); },
      [&] { return overlay.cue_style().position == telvora::CuePosition::kTop; },
      [] { return TypeKey(VK_RETURN); },
  }));
  EXPECT_EQ(size_shown, "24");
  EXPECT_EQ(size_while_open, 41) << "shown while the window was open";
  const telvora::CueStyle& style = overlay.cue_style();
  EXPECT_EQ(style.font_size_pt, 41);
  EXPECT_EQ(style.letter_color, (ui::Color{0, 255, 0}));
  EXPECT_EQ(style.position, telvora::CuePosition::kTop);
  EXPECT_EQ(style.font_face, "Arial") << "the face was left as it was";
  EXPECT_EQ(playback.speed(), 0) << "Up in the window is not the speed key";
}

TEST_F(SettingsWindowTest, EscapePutsTheStyleBackAndResetShowsTheDefaults) {
  ASSERT_TRUE(WithSettingsWindow({
      [] { return TypeMnemonic('S'); },
      [&] {
        HWND dialog = SettingsWindow();
        if (GetFocus() != GetDlgItem(dialog, ids::kSize)) return false;
        SendDlgItemMessageW(dialog, ids::kSize, EM_SETSEL, 0, -1);
        return TypeKey('6') && TypeKey('0');
      },
      [&] { return overlay.cue_style().font_size_pt == 60; },
      [] { return TypeKey(VK_ESCAPE); },
  }));
  EXPECT_EQ(overlay.cue_style(), telvora::CueStyle{});

  overlay.SetCueFontSize(50);
  ASSERT_TRUE(WithSettingsWindow({
      [] { return TypeMnemonic('R'); },
      [&] { return overlay.cue_style().font_size_pt == 24; },
      [] { return TypeKey(VK_RETURN); },
  }));
  EXPECT_EQ(overlay.cue_style(), telvora::CueStyle{});
}

TEST_F(SettingsWindowTest, TheSecondBelowTheFirstByItsMnemonicShowsAtOnceAndEnterKeepsIt) {
  ASSERT_FALSE(overlay.second_cue_below());
  bool checked = false;
  ASSERT_TRUE(WithSettingsWindow({
      [] { return TypeMnemonic('E'); },
      [&] { return overlay.second_cue_below(); },
      [&] {
        checked = IsDlgButtonChecked(SettingsWindow(), ids::kSecondBelow) == BST_CHECKED;
        return TypeKey(VK_RETURN);
      },
  }));
  EXPECT_TRUE(checked);
  EXPECT_TRUE(overlay.second_cue_below());
}

// The strip dragged in one run of telvora.exe is where the next run puts
// it: written as it is let go, so the first run can be ended by force.
TEST(SettingsRestartTest, TheStripDraggedInOneRunIsWhereTheNextRunPutsIt) {
  const telvora::testing::ScratchFolder folder{"telvora_remember_"};
  ASSERT_TRUE(folder.created());
  const std::string settings = folder.path() + "telvora.ini";
  const std::string program = telvora::testing::OwnFolder() + "telvora.exe";
  RECT dropped{};
  {
    telvora::testing::ChildProcess first(program, {"--settings", settings});
    ASSERT_TRUE(first.started());
    OtherProgramWindows windows;
    std::string failure;
    ASSERT_TRUE(PastTheSplash(first.id(), windows, failure)) << failure;
    RECT before{};
    GetWindowRect(windows.overlay, &before);
    // Posted straight to the window, a press anywhere on the letters' label
    // is theirs (the see-through pixels matter only to the system's own
    // routing of the mouse).
    const std::optional<POINT> letter =
        POINT{(before.right - before.left) / 2, (before.bottom - before.top) / 3};
    POINT screen = {before.left + letter->x, before.top + letter->y};
    SetCursorPos(screen.x, screen.y);
    PostMessageW(windows.overlay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(letter->x, letter->y));
    PumpFor(kSettleMs);
    SetCursorPos(screen.x, screen.y - 150);
    PostMessageW(windows.overlay, WM_MOUSEMOVE, MK_LBUTTON,
                 MAKELPARAM(letter->x, letter->y - 150));
    PumpFor(kSettleMs);
    POINT client{screen.x, screen.y - 150};
    ScreenToClient(windows.overlay, &client);
    PostMessageW(windows.overlay, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    ASSERT_TRUE(PumpUntil([&] {
      std::ifstream file(settings);
      std::stringstream text;
      text << file.rdbuf();
      return text.str().find("[placement]") != std::string::npos;
    }, 5000)) << "the place was not written as the strip was let go";
    GetWindowRect(windows.overlay, &dropped);
    EXPECT_LT(dropped.top, before.top - 100) << "the drag did not move the strip";
  }
  RECT placed{};
  {
    telvora::testing::ChildProcess next(program, {"--settings", settings});
    ASSERT_TRUE(next.started());
    OtherProgramWindows windows;
    std::string failure;
    ASSERT_TRUE(PastTheSplash(next.id(), windows, failure)) << failure;
    EXPECT_TRUE(PumpUntil([&] {
      GetWindowRect(windows.overlay, &placed);
      return EqualRect(&placed, &dropped) != FALSE;
    }, 5000)) << placed.left << "," << placed.top << " not " << dropped.left << "," << dropped.top;
  }
  // The program's file, which the folder does not know of.
  DeleteFileW(ui::win32::Utf8ToWide(settings).c_str());
}

}  // namespace
}  // namespace program_test

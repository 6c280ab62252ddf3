// Modal times: a form shown modally, a message box, the program ending in
// the middle of one. The other forms are disabled and the overlay steps down
// from topmost while they last, and everything comes back afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "tests/win32/win32_test_support.h"
#include "ui/form.h"

namespace {

using ui::win32::Win32Backend;

bool IsTopmost(const ui::Form& form) {
  return (GetWindowLongA(Win32Backend::WindowOf(form), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}
bool IsEnabled(const ui::Form& form) {
  return IsWindowEnabled(Win32Backend::WindowOf(form)) != FALSE;
}

class ModalTest : public win32_test::BackendTest {
 protected:
  ui::Form overlay{app, "Form2", {300, 60}};
  ui::Form panel{app, "Form1", {200, 100}};
  ui::Form exit_box{app, "Form3", {150, 80}};
  ui::Timer inside{app, "Inside", 30, false};

  void SetUp() override {
    overlay.Show();
    overlay.SetTopmost(true);
    panel.Show();
  }

  // Runs `check` from a timer tick inside whatever loop runs next, then
  // `finish` to end that loop.
  void WhileInside(std::function<void()> check, std::function<void()> finish) {
    inside.OnTimer = [this, check, finish] {
      inside.SetEnabled(false);
      check();
      finish();
    };
    inside.SetEnabled(true);
  }
};

TEST_F(ModalTest, ModalFormDisablesTheOthersAndTheOverlayStepsDown) {
  bool checked = false;
  WhileInside(
      [&] {
        checked = true;
        EXPECT_FALSE(IsEnabled(panel));
        EXPECT_FALSE(IsEnabled(overlay));
        EXPECT_TRUE(IsEnabled(exit_box));
        EXPECT_FALSE(IsTopmost(overlay));
      },
      [&] { exit_box.CloseModal(); });
  exit_box.ShowModal();
  EXPECT_TRUE(checked);
  EXPECT_TRUE(IsEnabled(panel));
  EXPECT_TRUE(IsEnabled(overlay));
  EXPECT_TRUE(IsTopmost(overlay));
  EXPECT_FALSE(IsWindowVisible(Win32Backend::WindowOf(exit_box)));
}

TEST_F(ModalTest, OverlayAskingForTopmostDuringAMessageBoxWaitsForItsEnd) {
  bool checked = false;
  WhileInside(
      [&] {
        checked = true;
        EXPECT_FALSE(IsTopmost(overlay));
        overlay.SetTopmost(true);
        EXPECT_FALSE(IsTopmost(overlay));
      },
      [] { PostMessageA(FindWindowA("#32770", "Modal caption"), WM_COMMAND, IDOK, 0); });
  backend.ShowMessageBox({"While it is open", "Modal caption", ui::MessageIcon::kNone, nullptr});
  EXPECT_TRUE(checked);
  EXPECT_TRUE(IsTopmost(overlay));
}

TEST_F(ModalTest, MessageBoxOfTheApplicationIsOwnedByTheApplicationWindow) {
  HWND owner = nullptr;
  WhileInside([&] { owner = GetWindow(FindWindowA("#32770", "Owned"), GW_OWNER); },
              [] { PostMessageA(FindWindowA("#32770", "Owned"), WM_COMMAND, IDOK, 0); });
  backend.ShowMessageBox({"Owner?", "Owned", ui::MessageIcon::kNone, nullptr});
  EXPECT_EQ(owner, backend.application_window());
}

TEST_F(ModalTest, EndingTheProgramInsideAModalFormEndsEveryLoop) {
  bool modal_returned = false;
  ui::Timer starter(app, "Starter", 10);
  starter.OnTimer = [&] {
    starter.SetEnabled(false);
    WhileInside([] {}, [&] { app.Terminate(); });
    exit_box.ShowModal();
    modal_returned = true;
  };
  ASSERT_TRUE(RunLoopUntilQuit());
  EXPECT_TRUE(modal_returned);
  EXPECT_TRUE(app.terminated());
  // Nothing of the quit is left over to end the next loop early.
  int ticks = 0;
  ui::Timer again(app, "Again", 10);
  again.OnTimer = [&] {
    if (++ticks == 3) backend.QuitLoop();
  };
  ASSERT_TRUE(RunLoopUntilQuit());
  EXPECT_EQ(ticks, 3);
}

TEST_F(ModalTest, QuitInsideAModalFormWithoutAMainLoopLeavesNoQuitBehind) {
  WhileInside([] {}, [&] { app.Terminate(); });
  exit_box.ShowModal();
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

}  // namespace

// Modal times: a form shown modally, a message box, the program ending in
// the middle of one. The other forms are disabled and the overlay steps down
// from topmost while they last, and everything comes back afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/win32/message_pump.h"
#include "tests/ui/win32/win32_test_support.h"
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

// A box belongs to a shown form, so it always stays above that form; with no
// form shown it belongs to the application window.
TEST_F(ModalTest, MessageBoxBelongsToTheFormInUse) {
  ui::Form hidden{app, "Hidden", {50, 50}};
  const struct {
    const char* name;
    std::function<void()> before;
    const ui::Form* requested;
    std::function<HWND()> expected;
  } cases[] = {
      {"active form", [&] { SetActiveWindow(Win32Backend::WindowOf(panel)); }, nullptr,
       [&] { return Win32Backend::WindowOf(panel); }},
      {"requested form", [] {}, &overlay, [&] { return Win32Backend::WindowOf(overlay); }},
      {"requested form not shown", [&] { SetActiveWindow(Win32Backend::WindowOf(panel)); },
       &hidden, [&] { return Win32Backend::WindowOf(panel); }},
      {"no form shown",
       [&] {
         overlay.Hide();
         panel.Hide();
       },
       nullptr, [&] { return backend.application_window(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    HWND owner = nullptr;
    WhileInside([&] { owner = GetWindow(FindWindowA("#32770", "Owned"), GW_OWNER); },
                [] { PostMessageA(FindWindowA("#32770", "Owned"), WM_COMMAND, IDOK, 0); });
    backend.ShowMessageBox({"Owner?", "Owned", ui::MessageIcon::kNone, c.requested});
    EXPECT_EQ(owner, c.expected());
  }
}

// Whether `upper` is above `lower` in the z-order of top-level windows.
bool IsAbove(HWND upper, HWND lower) {
  for (HWND w = GetWindow(upper, GW_HWNDNEXT); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == lower) return true;
  }
  return false;
}

// A left click at a screen point, through the system's input queue.
void ClickAt(POINT at) {
  SetCursorPos(at.x, at.y);
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
  telvora::testing::PumpFor(300);
}

// Clicks on the panel and on the overlay beside a failure report must not
// bring either of them over it.
TEST_F(ModalTest, ClicksOnTheOtherFormsLeaveAMessageBoxOnTop) {
  overlay.SetBounds({0, 600, 1024, 100});
  panel.SetBounds({20, 20, 500, 400});
  SetActiveWindow(Win32Backend::WindowOf(panel));
  // The pointer goes back where it was: later tests see where it is.
  POINT pointer{};
  GetCursorPos(&pointer);
  HWND box = nullptr;
  bool above_panel = false;
  bool above_overlay = false;
  bool box_at_its_centre = false;
  WhileInside(
      [&] {
        box = FindWindowA("#32770", "Stacked");
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(IsEnabled(panel));
        EXPECT_FALSE(IsEnabled(overlay));
        ClickAt({30, 30});    // the panel's corner, clear of the box
        ClickAt({10, 650});   // the overlay, clear of the box
        ClickAt({30, 30});
        HWND panel_window = Win32Backend::WindowOf(panel);
        HWND overlay_window = Win32Backend::WindowOf(overlay);
        above_panel = IsAbove(box, panel_window);
        above_overlay = IsAbove(box, overlay_window);
        RECT r{};
        GetWindowRect(box, &r);
        HWND hit = WindowFromPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        box_at_its_centre = hit == box || IsChild(box, hit);
      },
      [&] { PostMessageA(box, WM_COMMAND, IDOK, 0); });
  backend.ShowMessageBox({"On top?", "Stacked", ui::MessageIcon::kError, nullptr});
  SetCursorPos(pointer.x, pointer.y);
  EXPECT_TRUE(above_panel);
  EXPECT_TRUE(above_overlay);
  EXPECT_TRUE(box_at_its_centre);
  // Everything comes back once it is dismissed.
  EXPECT_TRUE(IsEnabled(panel));
  EXPECT_TRUE(IsEnabled(overlay));
  EXPECT_TRUE(IsTopmost(overlay));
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

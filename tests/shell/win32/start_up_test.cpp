// Start-up on Win32: the windows and their classes, the splash, and where
// the overlay and the panel end up.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell/win32/program_run.h"
#include "tests/shell/win32/timed_steps.h"
#include "tests/shell/win32/window_probe.h"
#include "tests/support/win32/key_input.h"
#include "tests/support/win32/message_pump.h"

namespace program_test {
namespace {

using StartUpTest = ProgramTest;

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

bool IsTopmost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

TEST_F(StartUpTest, CreatesItsWindowsInOrderEachOfItsOwnClassAndHidden) {
  std::vector<std::string> names;
  for (const ui::Form* form : app.forms()) names.push_back(form->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Form2", "Form1", "Splas", "Form3"}));
  EXPECT_EQ(app.main_form(), &overlay);
  for (const ui::Form* form : app.forms()) {
    HWND window = WindowOf(*form);
    ASSERT_NE(window, nullptr) << form->name();
    EXPECT_EQ(ClassOf(window), "T" + form->name());
    EXPECT_FALSE(IsWindowVisible(window)) << form->name();
    // One taskbar button for the program: every window hangs off its own.
    EXPECT_EQ(GetWindow(window, GW_OWNER), backend.application_window()) << form->name();
  }
  // Where the hook library sends the keys it catches.
  EXPECT_EQ(FindWindowA("TForm1", "Telvora"), WindowOf(panel));
  EXPECT_TRUE(panel.hotkeys.installed());
}

TEST_F(StartUpTest, SplashComesFirstThenTheOverlayIsSpreadOverTheScreenAndThePanelShown) {
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  bool saw_splash = false;
  ASSERT_TRUE(StartUp([&] {
    saw_splash = true;
    EXPECT_EQ(Describe(WindowRect(WindowOf(splash))), "284,203 456x361") << "centred";
    // Nothing of the set-up has happened yet, and the splash is modal.
    EXPECT_TRUE(IsWindowVisible(WindowOf(overlay)));
    EXPECT_FALSE(IsWindowEnabled(WindowOf(overlay)));
    EXPECT_FALSE(IsTopmost(WindowOf(overlay)));
    EXPECT_FALSE(IsWindowVisible(WindowOf(panel)));
  }));
  EXPECT_TRUE(saw_splash);
  // Its taskbar button carries the program's title.
  EXPECT_EQ(TextOf(backend.application_window()), "Telvora");
  EXPECT_FALSE(IsWindowVisible(WindowOf(splash)));

  HWND strip = WindowOf(overlay);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(strip, &key, &alpha, &flags));
  EXPECT_EQ(key, RGB(10, 0, 0));
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
  EXPECT_TRUE(IsTopmost(strip));
  EXPECT_TRUE(IsWindowEnabled(strip));
  // Across the screen but for 10 pixels each side, 180 below the centre.
  EXPECT_EQ(Describe(WindowRect(strip)),
            Describe({10, (768 - 127) / 2 + 180, 1014, (768 - 127) / 2 + 180 + 127}));

  HWND panel_window = WindowOf(panel);
  EXPECT_TRUE(IsWindowVisible(panel_window));
  EXPECT_EQ(Describe(WindowRect(panel_window)),
            Describe({(1024 - 414) / 2, (768 - 253) / 2, (1024 + 414) / 2, (768 + 253) / 2}));
}

// The splash's buttons take no focus, so the splash has the keyboard: Enter,
// typed as a user types it, closes it and the start-up goes on.
TEST_F(StartUpTest, EnterClosesTheSplash) {
  int ticks_after_enter = 0;
  TimedSteps steps({[this] {
                      HWND window = WindowOf(splash);
                      if (!IsWindowVisible(window) || GetForegroundWindow() != window) return false;
                      return telvora::testing::TypeKey(VK_RETURN);
                    },
                    [&] {
                      if (!splash.visible()) return true;
                      // Two seconds on, the test closes it as a click would.
                      if (++ticks_after_enter < 200) return false;
                      ADD_FAILURE() << "Enter left the splash up";
                      PostClick(WindowOf(splash), CentreOf(splash.SpeedButton1));
                      return true;
                    }});
  app.Dispatch([this] { overlay.Show(); });
  EXPECT_TRUE(telvora::testing::PumpUntil(
      [&] { return steps.finished() && !splash.visible() && panel.visible(); }));
}

}  // namespace
}  // namespace program_test

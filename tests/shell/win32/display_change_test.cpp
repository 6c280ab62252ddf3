// The screen changes size under the program (a game or a player that sets
// another resolution): the overlay spans the new screen and lies on it.
// Needs a screen whose size can change (the test command's resizable nested
// X server says so through TELVORA_RESIZABLE_SCREEN).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/shell/win32/program_run.h"
#include "tests/support/win32/message_pump.h"

namespace program_test {
namespace {

using telvora::testing::PumpUntil;

// Sets the primary screen's size; true if the system took it.
bool SetScreenSize(int width, int height) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  return ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

class DisplayChangeTest : public ProgramTest {};

TEST_F(DisplayChangeTest, TheStripFollowsAChangeOfScreenSize) {
  if (std::getenv("TELVORA_RESIZABLE_SCREEN") == nullptr) {
    GTEST_SKIP() << "needs a screen whose size can change";
  }
  ASSERT_TRUE(StartUp());
  ASSERT_EQ(overlay.bounds(), (ui::Rect{10, 500, 1004, 127}));
  ASSERT_TRUE(SetScreenSize(800, 600));
  EXPECT_TRUE(PumpUntil([&] { return overlay.bounds().width == 780; }, 5000));
  EXPECT_EQ(overlay.bounds(), (ui::Rect{10, 473, 780, 127}));
  const RECT r = WindowRect(WindowOf(overlay));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 473);
  EXPECT_EQ(r.right, 790);
  EXPECT_EQ(r.bottom, 600);
  // The backend keeps what it read of the displays until they change: the
  // change reached it.
  EXPECT_EQ(backend.ScreenSize(), (ui::Size{800, 600}));
  EXPECT_EQ(backend.Monitors(), (std::vector<ui::Rect>{{0, 0, 800, 600}}));
  // Back as it was: the strip spans the larger screen again, where it lies.
  ChangeDisplaySettingsW(nullptr, 0);
  EXPECT_TRUE(PumpUntil([&] { return overlay.bounds().width == 1004; }, 5000));
  EXPECT_EQ(overlay.bounds(), (ui::Rect{10, 473, 1004, 127}));
  EXPECT_EQ(backend.Monitors(), (std::vector<ui::Rect>{{0, 0, 1024, 768}}));
}

}  // namespace
}  // namespace program_test

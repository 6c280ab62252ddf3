// A player of another process that makes itself topmost once the overlay is
// up, or opens a topmost full-screen window, ends up below the overlay; the
// overlay takes neither the focus nor the player's topmost place.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/shell/win32/program_run.h"
#include "tests/shell/win32/window_probe.h"
#include "tests/support/win32/child_process.h"
#include "tests/support/win32/message_pump.h"

namespace program_test {
namespace {

using telvora::testing::ChildProcess;
using telvora::testing::OwnFolder;
using telvora::testing::PumpUntil;

bool Topmost(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// Whether `upper` lies above `lower` in the z-order of the desktop.
bool Above(HWND upper, HWND lower) {
  for (HWND w = GetWindow(lower, GW_HWNDPREV); w != nullptr; w = GetWindow(w, GW_HWNDPREV)) {
    if (w == upper) return true;
  }
  return false;
}

class StackingTest : public ProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StackingTest, APlayerThatGoesTopmostLaterEndsUpBelowTheOverlay) {
  ASSERT_TRUE(StartUp());
  HWND overlay_window = WindowOf(overlay);
  ASSERT_TRUE(Topmost(overlay_window));

  ChildProcess player(OwnFolder() + "stacking_test_player.exe", {GetParam()});
  ASSERT_TRUE(player.started());
  HWND player_window = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    player_window = FindVisible("TelvoraTopmostPlayer", nullptr, player.id());
    return player_window != nullptr && Topmost(player_window);
  }, 10000)) << "the player did not come up topmost";

  EXPECT_TRUE(PumpUntil([&] { return Above(overlay_window, player_window); }, 3000))
      << "the player stays above the overlay";
  EXPECT_TRUE(Topmost(overlay_window));
  EXPECT_TRUE(Topmost(player_window)) << "the player keeps its topmost place, below";
  // The overlay does not take the focus back from the player. The switch
  // to the player can pass through a moment with no foreground window at
  // all, so wait for it to settle: one taken by the overlay never would.
  DWORD foreground_process = 0;
  EXPECT_TRUE(PumpUntil([&] {
    foreground_process = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &foreground_process);
    return foreground_process == player.id();
  }, 3000)) << "the foreground belongs to process " << foreground_process;
  // And it stays on top: nothing moves back and forth afterwards.
  telvora::testing::PumpFor(500);
  EXPECT_TRUE(Above(overlay_window, player_window));
}

// "flashes": windows that cover the overlay for 20 ms each use up its raises
// before the full-screen one comes, which then moves no more.
INSTANTIATE_TEST_SUITE_P(Players, StackingTest,
                         ::testing::Values("topmost", "fullscreen", "flashes"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           const std::string kind = param.param;
                           if (kind == "topmost") return std::string("TopmostWindow");
                           if (kind == "fullscreen") return std::string("FullScreenWindow");
                           return std::string("FullScreenWindowAfterFlashes");
                         });

}  // namespace
}  // namespace program_test

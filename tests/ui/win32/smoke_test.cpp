// Proves the cross toolchain and the Wine runner: a real window, a real
// timer on the message loop.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Counts timer messages. The window procedure has no other link to the test, so the count is a
// global.
int g_ticks = 0;

LRESULT CALLBACK SmokeProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_TIMER) {
    // The third tick queues WM_QUIT, for which GetMessageA returns 0 and the loop below ends.
    if (++g_ticks == 3) PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, w, l);
}

TEST(WineSmoke, WindowTimerTicksOnTheMessageLoop) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = SmokeProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TelvoraSmoke";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND window = CreateWindowExA(0, "TelvoraSmoke", "smoke", WS_POPUP, 0, 0, 50, 50, nullptr,
                                nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(SetTimer(window, 1, 10, nullptr), 0u);
  const DWORD start = GetTickCount();
  MSG msg;
  // The loop ends on WM_QUIT, on an error (-1), or when five seconds have gone by after a message
  // was dispatched. The unsigned subtraction stays right when the tick count wraps.
  while (GetTickCount() - start < 5000 && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    DispatchMessageA(&msg);
  }
  KillTimer(window, 1);
  DestroyWindow(window);
  EXPECT_EQ(g_ticks, 3);
}

}  // namespace

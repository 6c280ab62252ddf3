// Stands in for a video player that puts itself above everything once the
// overlay is up: "topmost" makes its ordinary window topmost, "fullscreen"
// opens a borderless topmost window over the whole primary monitor. Either
// way it then takes the foreground, as a player does when the user starts
// it. "flashes" first shows fifteen topmost full-screen windows that live
// 20 ms each (as some players do on the way to full screen), then the
// full-screen one, which moves no more. It runs until it is closed or gives
// up after 30 s.
#include <windows.h>

#include <cstring>

namespace {

constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT kGiveUpAfterMs = 30000;

LRESULT CALLBACK PlayerProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

// Runs the thread's messages for `ms` milliseconds.
void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  MSG message;
  while (GetTickCount() - start < ms) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(1);
  }
}

void Flash(HINSTANCE instance) {
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "TelvoraFlash", "Flash", WS_POPUP, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return;
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  PumpFor(20);
  DestroyWindow(window);
}

int main(int argc, char** argv) {
  const bool flashes = argc > 1 && std::strcmp(argv[1], "flashes") == 0;
  const bool full_screen = flashes || (argc > 1 && std::strcmp(argv[1], "fullscreen") == 0);
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = PlayerProcedure;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  window_class.lpszClassName = "TelvoraTopmostPlayer";
  if (RegisterClassA(&window_class) == 0) return 1;
  if (flashes) {
    WNDCLASSA flash_class = window_class;
    flash_class.lpfnWndProc = DefWindowProcA;
    flash_class.lpszClassName = "TelvoraFlash";
    if (RegisterClassA(&flash_class) == 0) return 1;
    for (int i = 0; i < 15; ++i) Flash(window_class.hInstance);
  }
  HWND window = nullptr;
  if (full_screen) {
    window = CreateWindowExA(WS_EX_TOPMOST, "TelvoraTopmostPlayer", "Full screen player", WS_POPUP,
                             0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                             nullptr, nullptr, window_class.hInstance, nullptr);
  } else {
    // Over the overlay's strip, 180 px below the centre of the screen.
    window = CreateWindowExA(0, "TelvoraTopmostPlayer", "Topmost player", WS_OVERLAPPEDWINDOW, 50,
                             350, 600, 400, nullptr, nullptr, window_class.hInstance, nullptr);
    if (window != nullptr) {
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  if (window == nullptr) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  SetTimer(window, kGiveUpTimer, kGiveUpAfterMs, nullptr);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  DestroyWindow(window);
  return 0;
}

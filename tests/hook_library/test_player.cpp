// Stands in for the video player: a normal window that takes the keyboard
// focus and exits with the virtual-key code of the first key pressed in it,
// or 0 if no key comes before it gives up.
#include <windows.h>

namespace {

constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT kGiveUpAfterMs = 30000;

LRESULT CALLBACK PlayerProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
      PostQuitMessage(static_cast<int>(wparam));
      return 0;
    case WM_TIMER:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

int main() {
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = PlayerProcedure;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.lpszClassName = "TelvoraTestPlayer";
  if (RegisterClassA(&window_class) == 0) return 0;
  HWND window = CreateWindowExA(0, "TelvoraTestPlayer", "Test player", WS_OVERLAPPEDWINDOW, 100,
                                100, 320, 240, nullptr, nullptr, window_class.hInstance, nullptr);
  if (window == nullptr) return 0;
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  SetFocus(window);
  SetTimer(window, kGiveUpTimer, kGiveUpAfterMs, nullptr);

  MSG message;
  int exit_code = 0;
  while (true) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) exit_code = static_cast<int>(message.wParam);
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  DestroyWindow(window);
  return exit_code;
}

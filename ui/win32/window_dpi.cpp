/*
 * Answers in two stages, the window's own DPI and then the whole screen's, so a null or destroyed
 * window still yields a usable number.
 */
#include "ui/win32/window_dpi.h"

#include "ui/font.h"
#include "ui/win32/scoped_handles.h"

namespace ui::win32 {

namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);

// Systems before Windows 10 (1607) have no GetDpiForWindow.
DpiForWindow LookUpDpiForWindow() {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  FARPROC found = GetProcAddress(user32, "GetDpiForWindow");
  // Going through void (*)() keeps GCC's -Wcast-function-type quiet about the mismatched
  // signatures.
  return reinterpret_cast<DpiForWindow>(reinterpret_cast<void (*)()>(found));
}

int ScreenDpi() {
  const ScopedWindowDc screen(nullptr);
  if (screen.get() == nullptr) return kDesignDpi;
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int WindowDpi(HWND window) {
  // Looked up on the first call only; a null result is kept too.
  static const DpiForWindow dpi_for_window = LookUpDpiForWindow();
  if (dpi_for_window != nullptr && window != nullptr) {
    const UINT dpi = dpi_for_window(window);
    // Zero means the window handle was invalid.
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

}  // namespace ui::win32

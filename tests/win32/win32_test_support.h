#pragma once
// Shared pieces of the Win32 backend tests: a backend with its application,
// message pumping, finding the system's dialogs, and reading pixels back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/timer.h"
#include "ui/win32/win32_backend.h"

namespace win32_test {

// A visible top-level window of this thread with the given class (and
// caption, unless nullptr).
inline HWND FindThreadWindow(const char* class_name, const char* caption = nullptr);

// Ends a test that hangs: after `limit_ms` it closes the thread's dialogs
// and terminates the application, which ends every loop of the backend. It
// runs on a plain system timer, so it works even when the backend's own
// timers do not.
class Watchdog {
 public:
  Watchdog(ui::Application& app, UINT limit_ms) : app_(app) {
    active_ = this;
    timer_ = SetTimer(nullptr, 0, limit_ms, &Watchdog::Fire);
  }
  ~Watchdog() {
    KillTimer(nullptr, timer_);
    active_ = nullptr;
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  bool fired() const { return fired_; }

 private:
  static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD) {
    Watchdog* self = active_;
    if (self == nullptr || self->fired_) return;
    self->fired_ = true;
    while (HWND dialog = FindThreadWindow("#32770")) {
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      if (IsWindowVisible(dialog)) break;
    }
    self->app_.Terminate();
  }

  static inline thread_local Watchdog* active_ = nullptr;
  ui::Application& app_;
  UINT_PTR timer_ = 0;
  bool fired_ = false;
};

class BackendTest : public ::testing::Test {
 protected:
  ui::win32::Win32Backend backend;
  ui::Application app{backend};
  Watchdog watchdog{app, 20'000};

  // Runs the backend's main loop until something inside it calls QuitLoop;
  // false if the watchdog had to end it.
  bool RunLoopUntilQuit() {
    backend.RunLoop();
    return !watchdog.fired();
  }
};

// Handles every message already queued for this thread.
inline void PumpPending() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

inline HWND FindThreadWindow(const char* class_name, const char* caption) {
  struct Search {
    const char* class_name;
    const char* caption;
    HWND found;
  } search{class_name, caption, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        char name[64] = {};
        char text[256] = {};
        GetClassNameA(window, name, sizeof(name));
        GetWindowTextA(window, text, sizeof(text));
        if (IsWindowVisible(window) && std::string(name) == s.class_name &&
            (s.caption == nullptr || std::string(text) == s.caption)) {
          s.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A 32-bit top-down DIB selected into a memory DC, for drawing into and
// reading pixels back.
class PixelSurface {
 public:
  PixelSurface(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<const uint32_t*>(bits);
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~PixelSurface() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  PixelSurface(const PixelSurface&) = delete;
  PixelSurface& operator=(const PixelSurface&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  ui::Color At(int x, int y) const {
    GdiFlush();
    const uint32_t v = bits_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                             static_cast<size_t>(x)];
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  }
  // Pixels of colour `c` inside `area`.
  int Count(ui::Color c, ui::Rect area) const {
    int n = 0;
    for (int y = area.top; y < area.Bottom(); ++y) {
      for (int x = area.left; x < area.Right(); ++x) n += At(x, y) == c ? 1 : 0;
    }
    return n;
  }
  // Smallest rectangle holding every pixel of colour `c` (nullopt: none).
  std::optional<ui::Rect> Extent(ui::Color c) const {
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (At(x, y) != c) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) return std::nullopt;
    return ui::Rect{left, top, right - left + 1, bottom - top + 1};
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  const uint32_t* bits_ = nullptr;
};

}  // namespace win32_test

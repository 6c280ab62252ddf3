#pragma once
// Shared pieces of the Win32 backend tests: a backend with its application,
// a watchdog against hangs, and finding the system's dialogs. Message pumping
// and reading pixels back live in tests/support/win32.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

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

}  // namespace win32_test

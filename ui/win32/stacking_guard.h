#pragma once
// Keeps the program's topmost forms (the overlay) above a window of another
// program that makes itself topmost later, as video players do when they go
// full screen. It reacts to the system's foreground, show, z-order and
// location events and to the program losing the foreground; it never takes
// the focus and leaves the other window topmost, just below.
#include <windows.h>

#include "ui/raise_limiter.h"
#include "ui/win32/scoped_handles.h"

namespace ui::win32 {

class Win32Backend;

class StackingGuard {
 public:
  // Raises the program's failure if the system refuses the event hooks.
  explicit StackingGuard(Win32Backend& backend);
  ~StackingGuard();
  StackingGuard(const StackingGuard&) = delete;
  StackingGuard& operator=(const StackingGuard&) = delete;

  // Puts every visible topmost form that a window of another program now
  // covers back on top.
  void Check();

 private:
  static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                               LONG child, DWORD thread, DWORD time);
  static ScopedEventHook Install(DWORD first_event, DWORD last_event);
  static void CALLBACK OnRetry(HWND window, UINT message, UINT_PTR id, DWORD time);
  // Asks for one more check at `due_ms`, when a refused raise may go ahead.
  void ArmRetry(int64_t due_ms);

  static inline thread_local StackingGuard* active_ = nullptr;
  Win32Backend& backend_;
  StackingGuard* previous_ = nullptr;
  ScopedEventHook foreground_to_reorder_;
  ScopedEventHook location_;
  UINT_PTR retry_timer_ = 0;
  RaiseLimiter limiter_;
  bool raising_ = false;
};

// Whether a visible, topmost window of another process lies above `window`
// (tool windows such as menus and tooltips do not count).
bool CoveredByOtherProgram(HWND window);

}  // namespace ui::win32

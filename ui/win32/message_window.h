#pragma once
// Windows whose messages go to a C++ object: the object is stored with the
// window at creation and every message is handed to it, never letting an
// exception unwind through the system's frames.
#include <windows.h>

#include <string>

namespace ui::win32 {

class MessageTarget {
 public:
  virtual ~MessageTarget() = default;
  // Runs for every message, from WM_NCCREATE on (the target may still be
  // under construction then; it must only rely on `window`).
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l) = 0;
};

// Registers a window class whose messages go to targets. A class that this
// process registered before (by another backend) is reused; any other
// refusal raises the program's failure.
void RegisterTargetClass(const std::string& class_name, UINT style);

struct WindowPlacement {
  DWORD ex_style = 0;
  DWORD style = 0;
  RECT bounds{};  // left, top, right, bottom in screen (or parent) pixels
  HWND parent = nullptr;  // owner for top-level windows
};

// Never nullptr: a window the system does not make raises the failure.
HWND CreateTargetWindow(MessageTarget& target, const std::string& class_name,
                        const std::string& caption, const WindowPlacement& placement);

// Stops handing messages to the window's target (before the target goes).
void DetachTarget(HWND window);

}  // namespace ui::win32

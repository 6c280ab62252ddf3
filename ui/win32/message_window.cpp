#include "ui/win32/message_window.h"

#include "ui/win32/system_failure.h"

namespace ui::win32 {

namespace {

LRESULT CALLBACK TargetWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(l);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* target = reinterpret_cast<MessageTarget*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (target == nullptr) return DefWindowProcA(window, message, w, l);
  try {
    return target->HandleMessage(window, message, w, l);
  } catch (...) {
    // Handlers report their own failures through the application; anything
    // still escaping here must not unwind through the system's code.
    return DefWindowProcA(window, message, w, l);
  }
}

}  // namespace

void RegisterTargetClass(const std::string& class_name, UINT style) {
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = TargetWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.lpszClassName = class_name.c_str();
  if (RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return;
  RaiseLastError("Cannot register window class " + class_name);
}

HWND CreateTargetWindow(MessageTarget& target, const std::string& class_name,
                        const std::string& caption, const WindowPlacement& placement) {
  const RECT& r = placement.bounds;
  HWND window = CreateWindowExA(placement.ex_style, class_name.c_str(), caption.c_str(),
                                placement.style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                placement.parent, nullptr, GetModuleHandleA(nullptr), &target);
  if (window == nullptr) RaiseLastError("Cannot create window " + class_name);
  return window;
}

void DetachTarget(HWND window) {
  if (window != nullptr) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

}  // namespace ui::win32

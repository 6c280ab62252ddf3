#include "ui/win32/message_window.h"

#include "base/failure.h"
#include "ui/win32/system_failure.h"
#include "ui/win32/text_encoding.h"

namespace ui::win32 {

namespace {

constexpr size_t kLongestClassName = 255;

LRESULT CALLBACK TargetWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* target = reinterpret_cast<MessageTarget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (target == nullptr) return DefWindowProcW(window, message, w, l);
  try {
    return target->HandleMessage(window, message, w, l);
  } catch (...) {
    // Handlers report their own failures through the application; anything
    // still escaping here must not unwind through the system's code.
    return DefWindowProcW(window, message, w, l);
  }
}

}  // namespace

void RegisterTargetClass(const std::string& class_name, UINT style) {
  const std::wstring name = Utf8ToWide(class_name);
  // A class name is held as an atom, of at most 255 characters. Refused
  // here: Wine's wide entry point corrupts its heap on a longer one.
  if (name.size() > kLongestClassName) {
    throw base::Failure("Cannot register window class " + class_name + ": " +
                        SystemMessage(ERROR_INVALID_PARAMETER));
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = TargetWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = name.c_str();
  if (RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return;
  RaiseLastError("Cannot register window class " + class_name);
}

HWND CreateTargetWindow(MessageTarget& target, const std::string& class_name,
                        const std::string& caption, const WindowPlacement& placement) {
  const RECT& r = placement.bounds;
  HWND window = CreateWindowExW(placement.ex_style, Utf8ToWide(class_name).c_str(),
                                Utf8ToWide(caption).c_str(), placement.style, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, placement.parent, nullptr,
                                GetModuleHandleW(nullptr), &target);
  if (window == nullptr) RaiseLastError("Cannot create window " + class_name);
  return window;
}

void DetachTarget(HWND window) {
  if (window != nullptr) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

}  // namespace ui::win32

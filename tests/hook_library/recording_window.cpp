/*
 * Turns posted hot-key messages into a list: they wait in the creating thread's queue until
 * DispatchPendingMessages hands them to Procedure, which finds its object through the window's
 * user data and appends to the list TakeReports empties.
 */
#include "recording_window.h"

#include "hook_contract/panel_contact.h"

namespace hotkeys_test {

std::ostream& operator<<(std::ostream& out, const HotkeyReport& report) {
  return out << "{wParam " << report.wparam << ", \"" << report.key_name << "\"}";
}

RecordingWindow::RecordingWindow(const char* class_name, const char* caption) {
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.lpszClassName = class_name;
  // Several tests register the same class; the first registration serves all.
  if (RegisterClassA(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return;
  // Passing this lets Procedure tie the window to its object; on failure window_ stays null.
  window_ = CreateWindowExA(0, class_name, caption, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                            nullptr, window_class.hInstance, this);
}

RecordingWindow::~RecordingWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

std::vector<HotkeyReport> RecordingWindow::TakeReports() {
  DispatchPendingMessages();
  std::vector<HotkeyReport> taken;
  taken.swap(reports_);
  return taken;
}

LRESULT CALLBACK RecordingWindow::Procedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  // Messages sent before WM_NCCREATE find no object yet, hence the null check below.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == hotkeys::kHotkeyMessage && self != nullptr) {
    const auto atom = static_cast<ATOM>(lparam);
    char name[64] = {};
    // Read before the delete, which may drop the atom's last reference; a failed read returns 0
    // and records an empty name.
    const UINT length = GlobalGetAtomNameA(atom, name, sizeof name);
    GlobalDeleteAtom(atom);
    self->reports_.push_back({wparam, std::string(name, length)});
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

void DispatchPendingMessages() {
  MSG message;
  // The null window filter covers this thread's other windows too, so one window's TakeReports
  // also fills their lists.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace hotkeys_test

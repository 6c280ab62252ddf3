// A hidden window that stands in for the control panel (or for a look-alike
// that must not get the reports): it takes every hot-key report posted to it,
// reading the atom's name and deleting the atom as the panel does.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

namespace hotkeys_test {

struct HotkeyReport {
  WPARAM wparam = 0;
  std::string key_name;
  bool operator==(const HotkeyReport&) const = default;
};
std::ostream& operator<<(std::ostream& out, const HotkeyReport& report);

// What the panel should hold after one press: a single report, wParam 0.
inline std::vector<HotkeyReport> OnlyReport(const char* key_name) { return {{0, key_name}}; }

class RecordingWindow {
 public:
  RecordingWindow(const char* class_name, const char* caption);
  ~RecordingWindow();
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  bool created() const { return window_ != nullptr; }
  // Reports received so far, oldest first; taking them clears the list.
  std::vector<HotkeyReport> TakeReports();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HWND window_ = nullptr;
  std::vector<HotkeyReport> reports_;
};

// Dispatches every message already waiting for this thread.
void DispatchPendingMessages();

}  // namespace hotkeys_test

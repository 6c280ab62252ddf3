// Stands in for a second copy of the program: its own hidden panel and its
// own system-wide hook from TelvDll.dll. It runs until its panel gets
// WM_CLOSE, then exits with the number of reports its panel got (100 and up
// when it could not start).
#include <windows.h>

#include "hook_library_file.h"
#include "recording_window.h"

int main() {
  using namespace hotkeys_test;
  const HookLibrary library = LoadHookLibrary();
  if (library.procedure == nullptr) return 100;
  HHOOK hook = SetWindowsHookExA(WH_KEYBOARD, library.procedure, library.module.get(), 0);
  if (hook == nullptr) return 101;
  int reports = 102;
  {
    // Created after the hook: once the test sees the panel, the hook is in.
    RecordingWindow panel{"TForm1", "Telvora"};
    if (panel.created()) {
      MSG message;
      while (GetMessageA(&message, nullptr, 0, 0) > 0 && message.message != WM_CLOSE) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
      reports = 0;
      for (const HotkeyReport& report : panel.TakeReports()) {
        reports += report.key_name == "VK_SPACE" ? 1 : 50;
      }
    }
  }
  UnhookWindowsHookEx(hook);
  return reports;
}

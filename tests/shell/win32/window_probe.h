#pragma once
// Finding and reading windows the way a user sees them: by class and
// caption, visible ones only; the text and icon of a message box; the file
// name box of the open dialog.
#include <windows.h>

#include <string>
#include <vector>

namespace program_test {

// Visible top-level windows of a process (this one by default) with the
// given class and, unless nullptr, caption.
std::vector<HWND> VisibleWindows(const char* class_name, const char* caption = nullptr,
                                 DWORD process_id = GetCurrentProcessId());
// The first of them, or nullptr.
HWND FindVisible(const char* class_name, const char* caption = nullptr,
                 DWORD process_id = GetCurrentProcessId());

std::string ClassOf(HWND window);
// In UTF-8. Works for windows of other processes too.
std::string TextOf(HWND window);

struct MessageBoxContent {
  std::string caption;
  std::string text;  // the message as shown
  bool icon = false;  // an icon is shown beside it
};
MessageBoxContent ReadMessageBox(HWND box);

// Presses a dialog's button by its id, as a click on it would.
void PressButton(HWND dialog, int id);

// Types `path` (UTF-8) into the open dialog's file name box and presses Open. False
// if the dialog has no such box.
bool AnswerOpenDialog(HWND dialog, const std::string& path);

// Posts a mouse message at a client point.
void PostMouse(HWND window, UINT message, POINT client, WPARAM keys = 0);
// A left click (press and release) at a client point.
void PostClick(HWND window, POINT client);

}  // namespace program_test

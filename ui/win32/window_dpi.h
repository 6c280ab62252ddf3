#pragma once
// The dots per inch of the monitor a window is on.
#include <windows.h>

namespace ui::win32 {

// GetDpiForWindow where the system has it (looked up in the user32 already
// loaded, never searched for), else the screen's LOGPIXELSY; 96 if neither
// answers.
int WindowDpi(HWND window);

}  // namespace ui::win32

// How the hook library reaches the control panel: the window it looks for and
// the message it posts there (wParam 0, lParam a global atom naming the key;
// the receiver reads the name and deletes the atom).
#pragma once

namespace hotkeys {

inline constexpr const char* kPanelWindowClass = "TForm1";
inline constexpr const char* kPanelWindowCaption = "Telvora";
inline constexpr unsigned kHotkeyMessage = 0x0400 + 40;  // WM_USER + 40

}  // namespace hotkeys

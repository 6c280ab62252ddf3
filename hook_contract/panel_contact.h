// How the hook library reaches the control panel: the window it looks for and
// the message it posts there (wParam 0, lParam a global atom naming the key;
// the receiver reads the name and deletes the atom). Also the windows whose
// keys count as hot keys inside the program itself.
#pragma once

namespace hotkeys {

// Each form's window class is "T" + its form name.
inline constexpr const char* kPanelWindowClass = "TForm1";
inline constexpr const char* kOverlayWindowClass = "TForm2";
inline constexpr const char* kPanelFormName = kPanelWindowClass + 1;
inline constexpr const char* kOverlayFormName = kOverlayWindowClass + 1;
static_assert(kPanelWindowClass[0] == 'T' && kOverlayWindowClass[0] == 'T');

inline constexpr const char* kPanelWindowCaption = "Telvora";
inline constexpr unsigned kHotkeyMessage = 0x0400 + 40;  // WM_USER + 40

// The library's file (beside telvora.exe) and its hook procedure's export.
inline constexpr const char* kHookLibraryFile = "TelvDll.dll";
inline constexpr const char* kHookProcedureExport = "HookProcedure";

}  // namespace hotkeys

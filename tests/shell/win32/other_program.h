#pragma once
// A telvora.exe running as another process, driven and read as a user sees
// it: past its splash, hot keys as the hook library reports them, and its
// overlay's pixels against the system's drawing of a cue.
#include <windows.h>

#include <string>

#include "tests/shell/win32/cue_text_drawing.h"

namespace program_test {

struct OtherProgramWindows {
  HWND panel = nullptr;
  HWND overlay = nullptr;
};

// Waits for the program's splash, closes it as a click would and waits for
// the panel. False, with what the program showed instead (a message box's
// text) or what did not come, in `failure`.
bool PastTheSplash(DWORD process_id, OtherProgramWindows& windows, std::string& failure);

// A hot key as the hook library reports it to the panel; true once the
// panel has read it (it deletes the key's atom).
bool PressHotkey(HWND panel, const char* key);

// Yellow pixels in which the overlay and `cue` drawn in the overlay's font
// differ: 0 as soon as they agree (within 5 s), else the last count.
int OverlayDifferencesFromCue(HWND overlay, const std::string& cue,
                              DrawnAs as = DrawnAs::kCharacters);

}  // namespace program_test

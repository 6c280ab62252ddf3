/*
 * Drives a copy of the program in another process through its window handles, posted messages and
 * global atoms. A caller first gets past the splash, which fills in the panel and overlay handles;
 * the panel then takes hot keys, and the overlay's pixels are compared with a cue drawn in this
 * process. Waits pump this thread's messages and give up at a time limit.
 */
#include "tests/shell/win32/other_program.h"

#include "hook_contract/panel_contact.h"
#include "overlay/form2.h"
#include "tests/shell/win32/window_probe.h"
#include "tests/support/win32/message_pump.h"
#include "ui/application.h"
#include "ui/win32/win32_backend.h"

namespace program_test {

using telvora::testing::PumpUntil;
using telvora::testing::WindowCapture;

bool PastTheSplash(DWORD process_id, OtherProgramWindows& windows, std::string& failure) {
  HWND splash = nullptr;
  const auto message_box = [&] { return FindVisible("#32770", nullptr, process_id); };
  if (!PumpUntil([&] {
        splash = FindVisible("TSplas", nullptr, process_id);
        return splash != nullptr || message_box() != nullptr;
      }, 20000)) {
    failure = "no splash";
    return false;
  }
  if (splash == nullptr) {
    failure = ReadMessageBox(message_box()).text;
    return false;
  }
  PostMessageW(splash, WM_CLOSE, 0, 0);
  if (!PumpUntil([&] {
        windows.panel =
            FindVisible(hotkeys::kPanelWindowClass, hotkeys::kPanelWindowCaption, process_id);
        // A destroyed splash counts as gone too: IsWindowVisible is false for a handle that no
        // longer names a window.
        return windows.panel != nullptr && !IsWindowVisible(splash);
      }, 10000)) {
    failure = "no panel after the splash";
    return false;
  }
  // Looked up once without a wait, so the overlay has to be visible by the time the panel is.
  windows.overlay = FindVisible(hotkeys::kOverlayWindowClass, nullptr, process_id);
  if (windows.overlay == nullptr) {
    failure = "no overlay";
    return false;
  }
  return true;
}

bool PressHotkey(HWND panel, const char* key) {
  const ATOM atom = GlobalAddAtomA(key);
  if (atom == 0) return false;
  // Global atoms are counted. A posted atom is the receiver's to delete; after a failed post the
  // reference is dropped here.
  if (PostMessageW(panel, hotkeys::kHotkeyMessage, 0, atom) == FALSE) {
    GlobalDeleteAtom(atom);
    return false;
  }
  return PumpUntil([&] { return GlobalFindAtomA(key) == 0; }, 5000);
}

int OverlayDifferencesFromCue(HWND overlay, const std::string& cue, DrawnAs as) {
  // The font and the label's height from an overlay of this process: the
  // same form.
  ui::win32::Win32Backend backend;
  ui::Application app{backend};
  const telvora::TForm2 reference_overlay(app);
  RECT client{};
  GetClientRect(overlay, &client);
  const ui::Size area{client.right, client.bottom};
  const ui::Rect label{0, 0, area.width, reference_overlay.Label2.bounds().height};
  const WindowCapture expected =
      CueTextDrawn(backend.fonts(), reference_overlay.Label2.font(), label, area, cue, as);
  int differences = -1;
  PumpUntil([&] {
    differences =
        DifferencesInPlace(WindowCapture::Painted(overlay), expected, ui::colors::kYellow);
    return differences == 0;
  }, 5000);
  return differences;
}

}  // namespace program_test

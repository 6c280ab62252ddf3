#pragma once
// The panel's side of the global hot keys: the hook library is installed
// when the panel is created, and each key it reports arrives as a window
// message carrying a global atom that names the key.
#include <cstdint>
#include <memory>
#include <string>

#include "hotkeys/hook_library/panel_contact.h"
#include "ui/backend.h"

namespace ui {
class Application;
class CommandButton;
class Image;
}  // namespace ui

namespace telvora {

class Playback;

inline constexpr uint32_t kHotkeyMessage = hotkeys::kHotkeyMessage;
inline constexpr const char* kHookLibrary = hotkeys::kHookLibraryFile;
inline constexpr const char* kHookExport = hotkeys::kHookProcedureExport;
// Beginning of the hot-key report when the system refuses the hook.
inline constexpr const char* kHotkeysUnavailable = "Hot keys are not available: ";

struct HotkeyTargets {
  Playback& playback;
  ui::CommandButton& play;
  ui::CommandButton& stop;
  ui::CommandButton& pause;
  ui::CommandButton& next;
  ui::CommandButton& previous;
  ui::CommandButton& sync;
  ui::Image& Play1;   // pressed Play picture
  ui::Image& Pausa1;  // pressed pause picture
};

class HotkeyBridge {
 public:
  HotkeyBridge(ui::Application& app, const HotkeyTargets& targets);
  ~HotkeyBridge();

  // Loads the library and installs its hook. Without the library (or its
  // procedure) the user is told and the run ends at the event loop's first
  // pass; a hook the system refuses is reported and the run goes on without
  // hot keys.
  void Install();
  // Removes the hook, then frees the library.
  void Remove();
  bool installed() const { return hook_ != nullptr; }

  // A window message to the panel; only the hot-key message does anything.
  // Any program can post it, so only a string atom named after one of the
  // keys is acted on and deleted; every other atom is left alone.
  void HandleMessage(uint32_t message, int64_t lparam);
  // Runs the action of a key (a code of the key-name table).
  void RunKey(unsigned vk);

 private:
  ui::Application& app_;
  HotkeyTargets t_;
  std::unique_ptr<ui::KeyboardHook> hook_;
};

}  // namespace telvora

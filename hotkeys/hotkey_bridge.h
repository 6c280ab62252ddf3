#pragma once
// The panel's side of the global hot keys: the hook library is installed
// when the panel is created, and each key it reports arrives as a window
// message carrying a global atom that names the key.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/backend.h"

namespace ui {
class Application;
class CommandButton;
class Image;
}  // namespace ui

namespace telvora {

class Playback;

inline constexpr uint32_t kHotkeyMessage = 0x428;  // WM_USER + 40
inline constexpr const char* kHookLibrary = "TelvDll.dll";
inline constexpr const char* kHookExport = "HookProcedure";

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

  // Loads the library and installs its hook. Without the library the user
  // is told and the run ends at the event loop's first pass.
  void Install();
  // Removes the hook, then frees the library.
  void Remove();
  bool installed() const { return hook_ != nullptr; }

  // A window message to the panel; only the hot-key message does anything.
  void HandleMessage(uint32_t message, int64_t lparam);
  // Runs the action of a key name; other names do nothing.
  void RunKey(const std::string& name);

 private:
  ui::Application& app_;
  HotkeyTargets t_;
  std::unique_ptr<ui::KeyboardHook> hook_;
};

}  // namespace telvora

#pragma once
// The panel's side of the global hot keys: the hook library is installed
// when the panel is created. On Windows each key it reports arrives as a
// window message carrying a global atom that names the key (the library runs
// in other programs); a backend that watches the keys itself calls KeyReported.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "hook_contract/panel_contact.h"
#include "ui/backend.h"

namespace ui {
class Application;
}  // namespace ui

namespace telvora {

class Playback;

// Beginning of the hot-key report when the system refuses the hook.
inline constexpr const char* kHotkeysUnavailable = "Hot keys are not available: ";
// First line of the report when the hook library cannot be loaded.
inline constexpr const char* kHookLibraryMissing = "No se puede cargar Telvora.Dll";

class HotkeyBridge {
 public:
  HotkeyBridge(ui::Application& app, Playback& playback);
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
  // A key the backend watched itself (a code of the key-name table): acts
  // as the message would.
  void KeyReported(unsigned vk);
  // Runs the action of a key (a code of the key-name table). While hot keys
  // are off only the toggle key acts.
  void RunKey(unsigned vk);

  // Hot keys act on the user's typing in every program: they can be turned
  // off (and on again by the toggle key, the panel or the menu).
  bool enabled() const { return enabled_; }
  // How many keys the hook has reported (acted on or not), for tests that
  // must know a key arrived.
  uint64_t keys_seen() const { return keys_seen_; }
  void SetEnabled(bool enabled);

  // What a key just did, in a few words ("Paused", "Speed +1"), for a user
  // who cannot see the panel.
  std::function<void(const std::string& notice)> OnNotice;
  // Hot keys were turned off or on.
  std::function<void(bool enabled)> OnEnabledChanged;

 private:
  uint64_t keys_seen_ = 0;
  // The action of a key while hot keys are on, and what it did (empty when
  // it did nothing).
  std::string RunAction(unsigned vk);
  void Notify(const std::string& notice);

  ui::Application& app_;
  Playback& playback_;
  std::unique_ptr<ui::KeyboardHook> hook_;
  bool enabled_ = true;
};

// The notices of the toggle.
inline constexpr const char* kHotkeysOnNotice = "Hot keys on";
inline constexpr const char* kHotkeysOffNotice = "Hot keys off";

}  // namespace telvora

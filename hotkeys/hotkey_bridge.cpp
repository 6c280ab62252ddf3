#include "hotkeys/hotkey_bridge.h"

#include "playback/playback.h"
#include "ui/application.h"
#include "ui/image.h"
#include "ui/state_holders.h"

namespace telvora {

HotkeyBridge::HotkeyBridge(ui::Application& app, const HotkeyTargets& targets)
    : app_(app), t_(targets) {}

HotkeyBridge::~HotkeyBridge() = default;

void HotkeyBridge::Install() {
  hook_ = app_.backend().InstallKeyboardHook(kHookLibrary, kHookExport);
  if (hook_) return;
  app_.backend().ShowMessageBox({"No se puede cargar Telvora.Dll", "Error", ui::MessageIcon::kNone,
                                 nullptr});
  app_.Terminate();
}

void HotkeyBridge::Remove() { hook_.reset(); }

void HotkeyBridge::HandleMessage(uint32_t message, int64_t lparam) {
  if (message != kHotkeyMessage || lparam == 0) return;
  const auto atom = static_cast<uint16_t>(static_cast<uint64_t>(lparam) & 0xFFFF);
  // The library adds the atom; the panel deletes it once read.
  const std::string name = app_.backend().TakeGlobalAtomName(atom);
  app_.Dispatch([&] { RunKey(name); });
}

void HotkeyBridge::RunKey(const std::string& name) {
  if (name == "VK_CONTROL") {
    if (t_.sync.enabled()) t_.sync.Click();
  } else if (name == "VK_UP") {
    t_.playback.AcelUpMouseDown();
  } else if (name == "VK_DOWN") {
    t_.playback.AcelDownMouseDown();
  } else if (name == "VK_LEFT") {
    if (t_.previous.enabled()) t_.previous.Click();
  } else if (name == "VK_RIGHT") {
    if (t_.next.enabled()) t_.next.Click();
  } else if (name == "VK_RETURN") {
    if (t_.play.enabled()) {
      t_.Play1.Show();
      t_.play.Click();
    }
  } else if (name == "VK_S") {
    if (t_.stop.enabled()) {
      t_.Play1.Hide();
      t_.stop.Click();
    }
  } else if (name == "VK_SPACE") {
    if (t_.pause.enabled()) {
      t_.Pausa1.SetVisible(!t_.Pausa1.visible());
      t_.pause.Click();
    }
  }
}

}  // namespace telvora

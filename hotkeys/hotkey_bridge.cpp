#include "hotkeys/hotkey_bridge.h"

#include <optional>

#include "hotkeys/hook_library/key_names.h"
#include "playback/playback.h"
#include "ui/application.h"
#include "ui/image.h"
#include "ui/state_holders.h"

namespace telvora {

namespace {
// The range of string atoms (GlobalAddAtom's names); integer atoms lie below.
constexpr int64_t kFirstStringAtom = 0xC000;
constexpr int64_t kLastStringAtom = 0xFFFF;
}  // namespace

HotkeyBridge::HotkeyBridge(ui::Application& app, const HotkeyTargets& targets)
    : app_(app), t_(targets) {}

HotkeyBridge::~HotkeyBridge() = default;

void HotkeyBridge::Install() {
  ui::KeyboardHookInstall install = app_.backend().InstallKeyboardHook(kHookLibrary, kHookExport);
  switch (install.outcome) {
    case ui::KeyboardHookInstall::Outcome::kInstalled:
      hook_ = std::move(install.hook);
      return;
    case ui::KeyboardHookInstall::Outcome::kHookRefused:
      app_.backend().ShowMessageBox({kHotkeysUnavailable + install.reason, app_.title(),
                                     ui::MessageIcon::kError, nullptr});
      return;
    case ui::KeyboardHookInstall::Outcome::kLibraryMissing:
      break;
  }
  app_.backend().ShowMessageBox({"No se puede cargar Telvora.Dll", "Error", ui::MessageIcon::kNone,
                                 nullptr});
  app_.Terminate();
}

void HotkeyBridge::Remove() { hook_.reset(); }

void HotkeyBridge::HandleMessage(uint32_t message, int64_t lparam) {
  if (message != kHotkeyMessage) return;
  // String atoms only: 0xC000..0xFFFF, with nothing in the higher bits.
  if (lparam < kFirstStringAtom || lparam > kLastStringAtom) return;
  const auto atom = static_cast<uint16_t>(lparam);
  const std::optional<unsigned> vk = hotkeys::HotkeyCodeFor(app_.backend().GlobalAtomName(atom));
  // Not a key name: someone else's atom, not ours to delete.
  if (!vk) return;
  // The library adds the atom; the panel deletes it once read.
  app_.backend().DeleteGlobalAtom(atom);
  app_.Dispatch([&] { RunKey(*vk); });
}

void HotkeyBridge::RunKey(unsigned vk) {
  switch (vk) {
    case hotkeys::kVkControl:
      if (t_.sync.enabled()) t_.sync.Click();
      break;
    case hotkeys::kVkUp:
      t_.playback.AcelUpMouseDown();
      break;
    case hotkeys::kVkDown:
      t_.playback.AcelDownMouseDown();
      break;
    case hotkeys::kVkLeft:
      if (t_.previous.enabled()) t_.previous.Click();
      break;
    case hotkeys::kVkRight:
      if (t_.next.enabled()) t_.next.Click();
      break;
    case hotkeys::kVkReturn:
      if (t_.play.enabled()) {
        t_.Play1.Show();
        t_.play.Click();
      }
      break;
    case hotkeys::kVkS:
      if (t_.stop.enabled()) {
        t_.Play1.Hide();
        t_.stop.Click();
      }
      break;
    case hotkeys::kVkSpace:
      if (t_.pause.enabled()) {
        t_.Pausa1.SetVisible(!t_.Pausa1.visible());
        t_.pause.Click();
      }
      break;
    default:
      break;
  }
}

}  // namespace telvora

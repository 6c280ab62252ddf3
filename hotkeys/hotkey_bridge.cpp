#include "hotkeys/hotkey_bridge.h"

#include <optional>

#include "base/convert.h"
#include "hook_contract/key_names.h"
#include "playback/playback.h"
#include "ui/application.h"

namespace telvora {

namespace {
// The range of string atoms (GlobalAddAtom's names); integer atoms lie below.
constexpr int64_t kFirstStringAtom = 0xC000;
constexpr int64_t kLastStringAtom = 0xFFFF;

// Keys that start, stop or move playback.
bool IsTransportKey(unsigned vk) {
  switch (vk) {
    case hotkeys::kVkControl:
    case hotkeys::kVkLeft:
    case hotkeys::kVkRight:
    case hotkeys::kVkReturn:
    case hotkeys::kVkS:
    case hotkeys::kVkSpace:
    case hotkeys::kVkInsert:
      return true;
    default:
      return false;
  }
}
}  // namespace

HotkeyBridge::HotkeyBridge(ui::Application& app, Playback& playback)
    : app_(app), playback_(playback) {}

HotkeyBridge::~HotkeyBridge() = default;

void HotkeyBridge::Install() {
  ui::KeyboardHookInstall install = app_.backend().InstallKeyboardHook(
      hotkeys::kHookLibraryFile, hotkeys::kHookProcedureExport,
      [this](unsigned vk) { KeyReported(vk); });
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
  // The words users know, then the file really looked for and why it failed
  // (the words name a file that has another name).
  std::string text = kHookLibraryMissing;
  if (!install.library.empty() || !install.reason.empty()) {
    text += "\n" + install.library + (install.library.empty() ? "" : ": ") + install.reason;
  }
  app_.backend().ShowMessageBox({text, "Error", ui::MessageIcon::kNone, nullptr});
  app_.Terminate();
}

void HotkeyBridge::Remove() { hook_.reset(); }

void HotkeyBridge::HandleMessage(uint32_t message, int64_t lparam) {
  if (message != hotkeys::kHotkeyMessage) return;
  // String atoms only: 0xC000..0xFFFF, with nothing in the higher bits.
  if (lparam < kFirstStringAtom || lparam > kLastStringAtom) return;
  const auto atom = static_cast<uint16_t>(lparam);
  const std::optional<unsigned> vk = hotkeys::HotkeyCodeFor(app_.backend().GlobalAtomName(atom));
  // Not a key name: someone else's atom, not ours to delete.
  if (!vk) return;
  // The library adds the atom; the panel deletes it once read.
  app_.backend().DeleteGlobalAtom(atom);
  KeyReported(*vk);
}

void HotkeyBridge::KeyReported(unsigned vk) {
  app_.Dispatch([&] { RunKey(vk); });
}

void HotkeyBridge::RunKey(unsigned vk) {
  ++keys_seen_;
  // A window of ours that takes every key (the settings window) has it.
  if (app_.keys_taken()) return;
  if (vk == hotkeys::kVkScroll) {
    SetEnabled(!enabled_);
    return;
  }
  if (!enabled_) return;
  // Behind one of our modal windows the transport stays as it is: the user
  // sees that window, not the cues, and a run started behind the open
  // dialog would meet the script chosen in it. The steps of the settings
  // still act (the panel shows them as soon as the window goes).
  if (app_.modal_shown() && IsTransportKey(vk)) return;
  Notify(RunAction(vk));
}

void HotkeyBridge::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (OnEnabledChanged) OnEnabledChanged(enabled_);
  Notify(enabled_ ? kHotkeysOnNotice : kHotkeysOffNotice);
}

void HotkeyBridge::Notify(const std::string& notice) {
  if (!notice.empty() && OnNotice) OnNotice(notice);
}

std::string HotkeyBridge::RunAction(unsigned vk) {
  const CommandFlags flags = playback_.flags();
  if (vk == hotkeys::kVkInsert) {
    if (!playback_.HeardIt()) return {};
    return "Heard it: " + SyncAdjustmentText(playback_.sync_adjustment());
  }
  // While a player is followed, the player has the other keys (they reach
  // it too, and players seek and pause with them): acting on them as well
  // would pause twice, or change a speed that only our own clock uses.
  if (playback_.following() && vk != hotkeys::kVkControl) return {};
  switch (vk) {
    case hotkeys::kVkControl:
      if (!flags.sync) return {};
      playback_.Sync();
      if (playback_.following()) return "Sync: " + SyncAdjustmentText(playback_.sync_adjustment());
      return "Sync";
    case hotkeys::kVkUp:
    case hotkeys::kVkDown: {
      if (vk == hotkeys::kVkUp) {
        playback_.SpeedUp();
      } else {
        playback_.SpeedDown();
      }
      const int speed = playback_.speed();
      return "Speed " + std::string(speed > 0 ? "+" : "") + base::IntToStr(speed);
    }
    case hotkeys::kVkLeft:
      if (!flags.previous) return {};
      playback_.Previous();
      return "Previous";
    case hotkeys::kVkRight:
      if (!flags.next) return {};
      playback_.Next();
      return "Next";
    case hotkeys::kVkReturn:
      if (!flags.play) return {};
      playback_.PressPlay();
      return "Play";
    case hotkeys::kVkS:
      if (!flags.stop) return {};
      playback_.PressStop();
      return "Stop";
    case hotkeys::kVkSpace:
      if (!flags.pause) return {};
      playback_.PressPause();
      return playback_.paused() ? "Paused" : "Playing";
    default:
      return {};
  }
}

}  // namespace telvora

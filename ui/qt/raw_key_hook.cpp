#include "ui/qt/raw_key_hook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "hook_contract/panel_contact.h"
#include "ui/form.h"
#include "ui/qt/form_peer.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/x11_key_map.h"

namespace ui::qt {

namespace {
// Enough for a burst of typing between two reads of the raw events.
constexpr size_t kDialogKeysKept = 64;
}  // namespace

RawKeyHook::RawKeyHook(QtBackend& backend, std::function<void(unsigned key)> on_key)
    : backend_(backend), on_key_(std::move(on_key)) {
  qApp->installEventFilter(this);
}

RawKeyHook::~RawKeyHook() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

bool RawKeyHook::Start(std::string& reason) {
  listener_ = RawKeyListener::Start(
      [this](unsigned long keysym, unsigned long time) { Pressed(keysym, time); }, reason);
  return listener_ != nullptr;
}

void RawKeyHook::Pressed(unsigned long keysym, unsigned long server_time) {
  const std::optional<unsigned> vk = HotkeyCodeForKeysym(keysym);
  if (!vk || TypedIntoDialog(server_time)) return;
  on_key_(*vk);
}

bool RawKeyHook::IsPanelOrOverlay(const QWidget* window) const {
  for (const QtFormPeer* peer : backend_.peers()) {
    if (&peer->widget() != window) continue;
    const std::string& name = peer->form().name();
    return name == hotkeys::kPanelFormName || name == hotkeys::kOverlayFormName;
  }
  // Qt's dialogs, and forms of ours that are dialogs (the splash, the exit box).
  return false;
}

bool RawKeyHook::TypedIntoDialog(unsigned long server_time) const {
  // A popup menu of ours is open: the key chooses in it.
  if (QApplication::activePopupWidget() != nullptr) return true;
  const QWidget* active = QApplication::activeWindow();
  if (active != nullptr && !IsPanelOrOverlay(active)) return true;
  // X server times are 32 bits wide.
  const auto time = static_cast<uint32_t>(server_time);
  return std::find(dialog_key_times_.begin(), dialog_key_times_.end(), time) !=
         dialog_key_times_.end();
}

bool RawKeyHook::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    if (!IsPanelOrOverlay(window)) {
      const auto* press = static_cast<QKeyEvent*>(event);
      dialog_key_times_.push_back(static_cast<uint32_t>(press->timestamp()));
      if (dialog_key_times_.size() > kDialogKeysKept) dialog_key_times_.pop_front();
    }
  }
  return false;
}

}  // namespace ui::qt

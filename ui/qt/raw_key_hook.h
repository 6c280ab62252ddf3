#pragma once
// The hot keys on X11: the raw key listener in the hook library's place.
// Each fresh press of a hot key is handed on by a call, as a code of the
// key-name table: it happens in this process, so it needs none of the
// message and atoms that carry a key from the Windows hook library in
// another program. Keys typed into the program's own dialogs are the dialog's.
#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "ui/backend.h"
#include "ui/qt/x11_raw_keys.h"

class QWidget;

namespace ui::qt {

class QtBackend;
class QtFormPeer;

class RawKeyHook : public KeyboardHook, private QObject {
 public:
  RawKeyHook(QtBackend& backend, std::function<void(unsigned key)> on_key);
  ~RawKeyHook() override;
  RawKeyHook(const RawKeyHook&) = delete;
  RawKeyHook& operator=(const RawKeyHook&) = delete;
  // False with `reason` set when the X server cannot report raw keys.
  bool Start(std::string& reason);
  // A fresh press as the listener reports it.
  void Pressed(unsigned long keysym, unsigned long server_time);

 private:
  bool IsPanelOrOverlay(const QWidget* window) const;
  // Whether a press at `server_time` was typed into a dialog of ours: one
  // is active now, or Qt already handed that press to one (the dialog may
  // have closed on it before the raw event was read).
  bool TypedIntoDialog(unsigned long server_time) const;
  // Notes the server time of every key press Qt hands to a dialog.
  bool eventFilter(QObject* watched, QEvent* event) override;

  QtBackend& backend_;
  std::function<void(unsigned key)> on_key_;
  std::unique_ptr<RawKeyListener> listener_;
  std::deque<uint32_t> dialog_key_times_;  // the latest few, oldest first
};

}  // namespace ui::qt

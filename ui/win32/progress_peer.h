#pragma once
// The seek bar: the system's progress bar as a child of its form. Its mouse
// input is subclassed away and routed through the form like any control's,
// in form client coordinates.
#include <windows.h>

#include "ui/backend.h"
#include "ui/control.h"
#include "ui/win32/scoped_handles.h"

namespace ui::win32 {

class Win32FormPeer;

class Win32ProgressPeer : public ControlPeer {
 public:
  Win32ProgressPeer(Win32FormPeer& form_peer, Control& control);
  ~Win32ProgressPeer() override;
  Win32ProgressPeer(const Win32ProgressPeer&) = delete;
  Win32ProgressPeer& operator=(const Win32ProgressPeer&) = delete;

  HWND hwnd() const { return window_.get(); }

  void SetBounds(Rect client_rect) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetRange(int min, int max) override;
  void SetPosition(int position) override;

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM w, LPARAM l,
                                       UINT_PTR id, DWORD_PTR self);
  // True when the message was a mouse message (and went to the form).
  bool RouteMouse(UINT message, LPARAM at);

  Win32FormPeer& form_peer_;
  Control& control_;
  ScopedWindow window_;
};

}  // namespace ui::win32

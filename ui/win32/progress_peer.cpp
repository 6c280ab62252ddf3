/*
 * Creates a common-controls progress bar as a child window of a form and subclasses it, so mouse
 * messages reach the form before the bar's own procedure can act on them. Each one is mapped
 * through the shared mouse table, converted to form coordinates and dispatched for the control;
 * other messages fall through to the default handling. Losing the capture to a foreign window is
 * reported to the form as well. The setters only pass values on to the window.
 */
#include "ui/win32/progress_peer.h"

#include <commctrl.h>
#include <windowsx.h>

#include "base/failure.h"
#include "ui/form.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/mouse_messages.h"
#include "ui/win32/system_failure.h"

namespace ui::win32 {

namespace {
constexpr UINT_PTR kSubclassId = 1;
}  // namespace

// The bar is made without WS_VISIBLE, so it stays hidden until SetVisible(true). If the subclass
// step throws, window_ is already a complete member and destroys the bar.
Win32ProgressPeer::Win32ProgressPeer(Win32FormPeer& form_peer, Control& control)
    : form_peer_(form_peer), control_(control) {
  const Rect b = control.bounds();
  window_.reset(CheckCreated(CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, b.left, b.top,
                                             b.width, b.height, form_peer.hwnd(), nullptr,
                                             GetModuleHandleW(nullptr), nullptr),
                             "Cannot create the progress bar"));
  // Without it the bar would take no seeks at all.
  if (SetWindowSubclass(window_.get(), &SubclassProc, kSubclassId,
                        reinterpret_cast<DWORD_PTR>(this)) == FALSE) {
    throw base::Failure("Cannot route the mouse of the progress bar");
  }
}

// Runs before window_ destroys the bar, so the messages of destruction no longer reach this
// object.
Win32ProgressPeer::~Win32ProgressPeer() {
  RemoveWindowSubclass(window_.get(), &SubclassProc, kSubclassId);
}

void Win32ProgressPeer::SetBounds(Rect client_rect) {
  SetWindowPos(window_.get(), nullptr, client_rect.left, client_rect.top, client_rect.width,
               client_rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32ProgressPeer::SetVisible(bool visible) {
  ShowWindow(window_.get(), visible ? SW_SHOWNA : SW_HIDE);
}

void Win32ProgressPeer::SetEnabled(bool enabled) { EnableWindow(window_.get(), enabled ? TRUE : FALSE); }

void Win32ProgressPeer::SetRange(int min, int max) {
  SendMessageW(window_.get(), PBM_SETRANGE32, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
}

void Win32ProgressPeer::SetPosition(int position) {
  SendMessageW(window_.get(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

bool Win32ProgressPeer::RouteMouse(UINT message, LPARAM at) {
  const std::optional<MouseMessage> mouse = MouseMessageOf(message);
  if (!mouse) return false;
  const auto [kind, button] = *mouse;
  HWND bar = window_.get();
  const bool left = button == MouseButton::kLeft;
  // The bar keeps the mouse while the left button is held on it, so a drag
  // goes on past its edges; taken before the form routes the press, so the
  // form sees its own child holding it.
  if (left && kind != MouseEventKind::kMove && kind != MouseEventKind::kUp) SetCapture(bar);
  POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  // The message gives signed positions relative to the bar: with the bar at (10, 200), a point at
  // (-4, 3) becomes (6, 203).
  MapWindowPoints(bar, form_peer_.hwnd(), &p, 1);
  control_.owner().DispatchMouse({kind, button, {p.x, p.y}}, &control_);
  // Released only after the dispatch, and only if a handler has not moved the capture meanwhile.
  if (left && kind == MouseEventKind::kUp && GetCapture() == bar) ReleaseCapture();
  return true;
}

LRESULT CALLBACK Win32ProgressPeer::SubclassProc(HWND window, UINT message, WPARAM w, LPARAM l,
                                                 UINT_PTR, DWORD_PTR self) {
  auto& peer = *reinterpret_cast<Win32ProgressPeer*>(self);
  try {
    if (peer.RouteMouse(message, l)) return 0;
    // For this message `l` is the window gaining the mouse.
    if (message == WM_CAPTURECHANGED && !peer.form_peer_.releasing_capture() &&
        !peer.form_peer_.IsOwnWindow(reinterpret_cast<HWND>(l))) {
      peer.control_.owner().CaptureLost();
    }
  } catch (...) {
    // Never unwinds through the system's frames; handlers report their own.
  }
  return DefSubclassProc(window, message, w, l);
}

}  // namespace ui::win32

#pragma once
// A form as a borderless popup window of class "T" + its name, owned by the
// application window, painted through a back buffer.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "ui/alpha_plane.h"
#include "ui/backend.h"
#include "ui/form.h"
#include "ui/win32/message_window.h"
#include "ui/win32/mouse_messages.h"
#include "ui/win32/scoped_handles.h"

namespace ui::win32 {

class Win32Backend;

class Win32FormPeer : public FormPeer, private MessageTarget {
 public:
  Win32FormPeer(Win32Backend& backend, Form& form);
  ~Win32FormPeer() override;

  HWND hwnd() const { return window_.get(); }
  Form& form() const { return form_; }

  void SetBounds(Rect screen_rect) override;
  void SetVisible(bool visible) override;
  void SetCaption(const std::string& caption) override;
  void SetTopmost(bool topmost) override;
  void SetColorKey(std::optional<Color> key) override;
  void SetPerPixelAlpha(bool per_pixel_alpha) override;
  void SetRegion(const std::optional<std::vector<Rect>>& rects) override;
  void Invalidate(Rect client_rect) override;
  void UpdateNow(Rect client_rect) override;
  void RunModal() override;
  void ModalDone() override;
  void SetMouseCapture(bool captured) override;
  void SetAcceptsFileDrops(bool accepts) override;
  void BringToFront() override;
  int Dpi() const override;

  // Whether `window` is this form or one of its child windows: the mouse
  // held by the seek bar is still held by the form.
  bool IsOwnWindow(HWND window) const;
  // True while the form itself gives the mouse back (not a loss).
  bool releasing_capture() const { return releasing_capture_; }
  // Applies the form's topmost state (or the step-down of a modal time).
  void ApplyTopmost(bool topmost);
  // The premultiplied pixels last handed to UpdateLayeredWindow (rows of
  // layered_size().width, top row first); null while the window is keyed.
  const uint32_t* layered_pixels() const { return layered_bitmap_ ? layered_pixels_ : nullptr; }
  Size layered_size() const { return layered_size_; }

 private:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l) override;
  // WM_COPYDATA: true when it was a later copy's request and was taken.
  bool TakeHandOff(const COPYDATASTRUCT& data);
  void PaintBuffered(HWND window);
  // Makes the kept back buffer at least `width` x `height`; false when GDI
  // cannot.
  bool BackBufferFits(HDC window_dc, int width, int height);
  void DeliverMouse(MouseMessage mouse, LPARAM at);
  void TakeBoundsFromWindow(HWND window);
  void ApplyColorKey();
  // Paints the whole form into the alpha buffer and hands it to the system.
  void UpdateLayered();

  Win32Backend& backend_;
  Form& form_;
  ScopedWindow window_;
  // Messages reach the form only once the peer is complete and the form
  // holds it (not during window creation).
  bool ready_ = false;
  bool releasing_capture_ = false;
  bool taking_bounds_ = false;
  bool modal_done_ = false;
  bool shown_before_ = false;
  std::optional<Color> color_key_;
  bool per_pixel_alpha_ = false;
  // The per-pixel-alpha window's picture: a 32-bit top-down DIB section.
  ScopedBitmap layered_bitmap_;
  uint32_t* layered_pixels_ = nullptr;
  Size layered_size_{};
  AlphaPlane alpha_plane_;
  // The back buffer of ordinary paints, kept from one paint to the next (a
  // cue repaints several times a second); as large as the largest area
  // painted so far.
  ScopedMemoryDc back_dc_;
  ScopedBitmap back_bitmap_;
  Size back_size_{};
};

}  // namespace ui::win32

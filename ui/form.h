#pragma once
// A top-level window holding controls in z-order, and the mouse routing
// between them: the topmost visible, enabled control under the pointer gets
// an event; a left press keeps the mouse for its control until release; a
// click is a left press and release on the same control; the second press
// of a double click is a double click and a mouse-down, not a click.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/font.h"
#include "ui/geometry.h"

namespace ui {

class Application;
class Canvas;
class FormPeer;

enum class MouseEventKind { kDown, kDoubleDown, kMove, kUp };

struct MouseEvent {
  MouseEventKind kind = MouseEventKind::kMove;
  MouseButton button = MouseButton::kLeft;
  Point at;  // form client coordinates
};

enum class HitResult { kClient, kCaption };

class Form : public MouseHandlers {
 public:
  Form(Application& app, std::string name, Size client_size);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Application& app() const { return app_; }
  const std::string& name() const { return name_; }
  FormPeer* peer() const { return peer_.get(); }

  const std::string& caption() const { return caption_; }
  void SetCaption(std::string caption);

  // Screen rectangle of the window (no border, so also of its client area).
  Rect bounds() const { return bounds_; }
  void SetBounds(Rect bounds);
  void SetPosition(int left, int top) { SetBounds({left, top, bounds_.width, bounds_.height}); }
  void SetSize(int width, int height) { SetBounds({bounds_.left, bounds_.top, width, height}); }
  void CenterOnScreen();

  Color color() const { return color_; }
  void SetColor(Color c);
  void SetColorKey(std::optional<Color> key);
  std::optional<Color> color_key() const { return color_key_; }
  // See FormPeer::SetPerPixelAlpha: translucent boxes over a see-through,
  // click-through window.
  void SetPerPixelAlpha(bool per_pixel_alpha);
  bool per_pixel_alpha() const { return per_pixel_alpha_; }
  void SetTopmost(bool topmost);
  bool topmost() const { return topmost_; }
  // Outline as client rectangles; nullopt is the whole window.
  void SetRegion(std::optional<std::vector<Rect>> rects);
  const std::optional<std::vector<Rect>>& region() const { return region_; }

  bool visible() const { return visible_; }
  void Show();
  void Hide();
  // Shows the form, and brings it forward if it was shown but covered.
  void ShowInFront();
  // Shows the form and runs a nested loop until CloseModal() or Close().
  void ShowModal();
  bool modal() const { return modal_; }
  void CloseModal();
  // A close request: OnClose runs; a modal form then ends its loop, the main
  // form ends the run, any other form is hidden.
  void Close();

  std::function<void()> OnCreate;
  std::function<void()> OnActivate;
  std::function<void()> OnClose;
  std::function<void()> OnDestroy;
  // Enter pressed while the form has the keyboard: its default button.
  std::function<void()> OnDefaultKey;
  // Window messages from WM_USER up, before the default handling.
  std::function<void(uint32_t message, uint64_t wparam, int64_t lparam)> OnWindowMessage;
  // Non-client hit test for a client point; the default is client.
  std::function<HitResult(Point)> OnHitTest;
  // The monitors were added, removed or resized (the backend calls
  // MonitorsChanged; the form may now lie off the desktop).
  std::function<void()> OnMonitorsChanged;
  // The dots per inch of the monitor the window is on; kDesignDpi is 100 %.
  int dpi() const { return dpi_; }
  // The window moved to a monitor of another resolution: its fonts and
  // layout are to be drawn at the new one.
  std::function<void()> OnDpiChanged;
  // The right mouse button released over the window (any control, the
  // caption area too): its context menu, at this screen point.
  std::function<void(Point screen)> OnContextMenu;
  // A file dropped on the window; setting it lets the window take drops.
  void SetFileDropHandler(std::function<void(const std::string& path)> handler);
  // A file dropped with Shift held, when set; else it goes to the handler above.
  std::function<void(const std::string& path)> OnFileDroppedWithShift;

  // Called by the backend.
  void Activated();
  void MonitorsChanged();
  // The window is now at `dpi`; `suggested` is the screen rectangle the
  // system proposes for it there (taken before OnDpiChanged runs).
  void DpiChanged(int dpi, std::optional<Rect> suggested = std::nullopt);
  void Paint(Canvas& canvas) const;
  HitResult HitTest(Point client) const;
  void DispatchMouse(const MouseEvent& event, Control* windowed_target = nullptr);
  // The right button was released at a client point (after the release
  // itself was dispatched): runs OnContextMenu.
  void ContextMenuRequested(Point client);
  // Files dropped on the window, first one first; only the first is used.
  void FilesDropped(const std::vector<std::string>& paths, bool shift_held = false);
  // The platform took the mouse away (another window, a message box).
  void CaptureLost();
  bool mouse_captured() const { return captured_; }
  void Invalidate(Rect client_rect);
  void UpdateNow(Rect client_rect);

  // The topmost visible, enabled control at a client point (windowed ones
  // included), or nullptr for the form's own surface.
  Control* ControlAt(Point client) const;
  const std::vector<Control*>& controls() const { return controls_; }
  Control* FindControl(const std::string& name) const;

  // Controls register themselves.
  void AddControl(Control& control);
  void RemoveControl(Control& control);

 protected:
  // Runs OnCreate through the application's failure handling; derived forms
  // call it at the end of their constructor, once every control exists.
  void Created();
  // Runs OnDestroy once; derived forms call it first in their destructor,
  // while their controls still exist.
  void Destroying();

 private:
  void ReleaseCapture();

  Application& app_;
  std::string name_;
  std::string caption_;
  Rect bounds_;
  Color color_ = colors::kButtonFace;
  std::optional<Color> color_key_;
  bool per_pixel_alpha_ = false;
  bool topmost_ = false;
  int dpi_ = kDesignDpi;
  std::optional<std::vector<Rect>> region_;
  bool visible_ = false;
  bool modal_ = false;
  bool destroyed_ = false;
  std::vector<Control*> controls_;
  std::unique_ptr<FormPeer> peer_;
  std::function<void(const std::string&)> on_file_dropped_;

  // Mouse routing state.
  bool captured_ = false;
  Control* capture_target_ = nullptr;  // nullptr with captured_: the form
  Control* click_candidate_ = nullptr;
  bool click_on_form_ = false;
};

}  // namespace ui

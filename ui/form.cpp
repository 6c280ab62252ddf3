/*
 * Holds the state of one window and forwards changes to a peer created by the application's
 * backend. Events such as mouse input, file drops and dpi changes first update that state and then
 * run the matching handler through the application's Dispatch. Controls are kept as plain pointers
 * in the order they were added, which is also the paint order. Mouse capture and the pending click
 * are shared by DispatchMouse, ReleaseCapture, CaptureLost and RemoveControl, which must keep them
 * in step.
 */
#include "ui/form.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/backend.h"

namespace ui {

// The application lists a form only while its window exists: whatever goes
// through the list (the taskbar button, modal windows, dialog owners) never
// meets a form without one, and a form whose window cannot be made is never
// listed.
Form::Form(Application& app, std::string name, Size client_size)
    : app_(app), name_(std::move(name)), bounds_{0, 0, client_size.width, client_size.height} {
  peer_ = app_.backend().CreateFormPeer(*this);
  peer_->SetBounds(bounds_);
  dpi_ = peer_->Dpi();
  app_.RegisterForm(*this);
}

Form::~Form() {
  // Runs first, so OnDestroy still finds the form listed and its peer alive. It does nothing if
  // Destroying was called before.
  Destroying();
  app_.UnregisterForm(*this);
  peer_.reset();
}

void Form::Created() {
  if (OnCreate) app_.Dispatch(OnCreate);
}

void Form::Destroying() {
  if (destroyed_) return;
  // Set before the handler runs, so a nested call cannot run it again.
  destroyed_ = true;
  if (OnDestroy) app_.Dispatch(OnDestroy);
}

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  peer_->SetCaption(caption_);
}

void Form::SetBounds(Rect bounds) {
  if (bounds == bounds_) return;
  bounds_ = bounds;
  peer_->SetBounds(bounds_);
}

void Form::CenterOnScreen() {
  const Size screen = app_.backend().ScreenSize();
  SetPosition((screen.width - bounds_.width) / 2, (screen.height - bounds_.height) / 2);
}

void Form::SetColor(Color c) {
  color_ = c;
  Invalidate({0, 0, bounds_.width, bounds_.height});
}

void Form::SetColorKey(std::optional<Color> key) {
  color_key_ = key;
  peer_->SetColorKey(key);
}

void Form::SetPerPixelAlpha(bool per_pixel_alpha) {
  if (per_pixel_alpha == per_pixel_alpha_) return;
  per_pixel_alpha_ = per_pixel_alpha;
  peer_->SetPerPixelAlpha(per_pixel_alpha);
}

void Form::SetTopmost(bool topmost) {
  topmost_ = topmost;
  peer_->SetTopmost(topmost);
}

void Form::SetRegion(std::optional<std::vector<Rect>> rects) {
  region_ = std::move(rects);
  peer_->SetRegion(region_);
}

void Form::Show() {
  if (visible_) return;
  visible_ = true;
  peer_->SetVisible(true);
}

void Form::ShowInFront() {
  Show();
  peer_->BringToFront();
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  // A hidden form must not keep the mouse. Capture is given up while the peer still shows the
  // window.
  ReleaseCapture();
  peer_->SetVisible(false);
}

// modal_ is set before the form shows and cleared once RunModal returns, so CloseModal has an
// effect only in between. A second call while modal returns at once. The final Hide does nothing
// if the form was hidden meanwhile.
void Form::ShowModal() {
  if (modal_) return;
  modal_ = true;
  Show();
  // An application that is ending closes its modal windows at once.
  if (!app_.terminated()) {
    const Application::ModalScope modal_scope(app_);
    peer_->RunModal();
  }
  modal_ = false;
  Hide();
}

void Form::CloseModal() {
  if (modal_) peer_->ModalDone();
}

// OnClose runs first, so the checks below see what it changed. The modal case comes before the
// main form: a main form shown modally ends its modal run, not the application.
void Form::Close() {
  if (OnClose) OnClose();
  if (modal_) {
    CloseModal();
  } else if (app_.main_form() == this) {
    app_.Terminate();
  } else {
    Hide();
  }
}

// An empty handler makes the peer stop accepting drops.
void Form::SetFileDropHandler(std::function<void(const std::string& path)> handler) {
  on_file_dropped_ = std::move(handler);
  if (peer_) peer_->SetAcceptsFileDrops(static_cast<bool>(on_file_dropped_));
}

// Only the first path is passed on. With shift held the shift handler wins if it is set; otherwise
// the drop falls through to the plain one.
void Form::FilesDropped(const std::vector<std::string>& paths, bool shift_held) {
  if (!paths.empty() && shift_held && OnFileDroppedWithShift) {
    app_.Dispatch([&] { OnFileDroppedWithShift(paths.front()); });
    return;
  }
  if (paths.empty() || !on_file_dropped_) return;
  app_.Dispatch([&] { on_file_dropped_(paths.front()); });
}

void Form::Activated() {
  if (OnActivate) app_.Dispatch(OnActivate);
}

void Form::MonitorsChanged() {
  if (OnMonitorsChanged) app_.Dispatch(OnMonitorsChanged);
}

void Form::DpiChanged(int dpi, std::optional<Rect> suggested) {
  if (dpi <= 0) return;
  const bool changed = dpi != dpi_;
  // Stored before the bounds change and the handler, so both see the new dpi. Suggested bounds are
  // applied even when the dpi is the same, but OnDpiChanged runs only on a real change.
  dpi_ = dpi;
  if (suggested) SetBounds(*suggested);
  if (changed && OnDpiChanged) app_.Dispatch(OnDpiChanged);
}

void Form::Paint(Canvas& canvas) const {
  canvas.FillRect({0, 0, bounds_.width, bounds_.height}, color_);
  for (const Control* control : controls_) {
    if (control->visible() && !control->windowed() && !control->holds_state_only()) {
      control->Paint(canvas);
    }
  }
}

HitResult Form::HitTest(Point client) const {
  return OnHitTest ? OnHitTest(client) : HitResult::kClient;
}

// Searches backwards, so of overlapping controls the one painted last wins. Disabled controls are
// passed over, and the point goes to what lies beneath, or to the form as nullptr.
Control* Form::ControlAt(Point client) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control* control = *it;
    if (control->visible() && control->enabled() && !control->holds_state_only() &&
        control->bounds().Contains(client)) {
      return control;
    }
  }
  return nullptr;
}

Control* Form::FindControl(const std::string& name) const {
  auto it = std::find_if(controls_.begin(), controls_.end(),
                         [&](const Control* c) { return c->name() == name; });
  return it == controls_.end() ? nullptr : *it;
}

void Form::AddControl(Control& control) { controls_.push_back(&control); }

// Clears each pointer to the control, so that later mouse events cannot reach it through capture
// or a pending click.
void Form::RemoveControl(Control& control) {
  std::erase(controls_, &control);
  if (capture_target_ == &control) {
    capture_target_ = nullptr;
    captured_ = false;
  }
  if (click_candidate_ == &control) click_candidate_ = nullptr;
}

void Form::Invalidate(Rect client_rect) {
  if (peer_) peer_->Invalidate(client_rect);
}

void Form::UpdateNow(Rect client_rect) {
  if (peer_) peer_->UpdateNow(client_rect);
}

void Form::ReleaseCapture() {
  if (!captured_) return;
  // Cleared before the peer is told, so a call back into the form during the release finds no
  // capture.
  captured_ = false;
  capture_target_ = nullptr;
  peer_->SetMouseCapture(false);
}

// The capture is already gone, so the peer is not called. The pending click is dropped too, and a
// later release does not count as one.
void Form::CaptureLost() {
  captured_ = false;
  capture_target_ = nullptr;
  click_candidate_ = nullptr;
  click_on_form_ = false;
}

void Form::DispatchMouse(const MouseEvent& event, Control* windowed_target) {
  // While captured, the target is the one that took the press, even if the pointer has left it. A
  // null target then stands for the form itself.
  Control* target = captured_ ? capture_target_
                              : (windowed_target != nullptr ? windowed_target : ControlAt(event.at));
  const bool left = event.button == MouseButton::kLeft;
  const MouseHandlers& handlers = target != nullptr ? static_cast<const MouseHandlers&>(*target)
                                                    : static_cast<const MouseHandlers&>(*this);
  const Point origin = target != nullptr ? Point{target->bounds().left, target->bounds().top}
                                         : Point{0, 0};
  // Handlers get positions relative to their control: an event at (15, 26) on a control at (10,
  // 20) arrives as (5, 6). Under capture they can be negative.
  const Point local{event.at.x - origin.x, event.at.y - origin.y};

  bool click = false;
  switch (event.kind) {
    case MouseEventKind::kDown:
    case MouseEventKind::kDoubleDown:
      if (left) {
        captured_ = true;
        capture_target_ = target;
        peer_->SetMouseCapture(true);
        const bool single = event.kind == MouseEventKind::kDown;
        // A double press leaves no candidate, so its release raises no second OnClick.
        click_candidate_ = single ? target : nullptr;
        click_on_form_ = single && target == nullptr;
      }
      break;
    case MouseEventKind::kMove:
      break;
    case MouseEventKind::kUp:
      if (left) {
        const bool candidate = target != nullptr ? click_candidate_ == target : click_on_form_;
        const Rect area = target != nullptr ? target->bounds()
                                            : Rect{0, 0, bounds_.width, bounds_.height};
        // A click needs press and release on the same target, with the release inside its area.
        click = candidate && area.Contains(event.at);
        click_candidate_ = nullptr;
        click_on_form_ = false;
        // Capture ends before the handlers below run, so a handler that opens another window does
        // not start with the mouse held.
        ReleaseCapture();
      }
      break;
  }

  app_.Dispatch([&] {
    // The order is fixed: OnDblClick comes before OnMouseDown, and OnClick before OnMouseUp.
    switch (event.kind) {
      case MouseEventKind::kDoubleDown:
        if (handlers.OnDblClick) handlers.OnDblClick();
        if (handlers.OnMouseDown) handlers.OnMouseDown(event.button, local);
        break;
      case MouseEventKind::kDown:
        if (handlers.OnMouseDown) handlers.OnMouseDown(event.button, local);
        break;
      case MouseEventKind::kMove:
        if (handlers.OnMouseMove) handlers.OnMouseMove(local);
        break;
      case MouseEventKind::kUp:
        if (click && handlers.OnClick) handlers.OnClick();
        if (handlers.OnMouseUp) handlers.OnMouseUp(event.button, local);
        break;
    }
  });
}

void Form::ContextMenuRequested(Point client) {
  // For a form at (100, 50), the client point (7, 3) becomes (107, 53).
  const Point screen{bounds_.left + client.x, bounds_.top + client.y};
  app_.Dispatch([&] {
    if (OnContextMenu) OnContextMenu(screen);
  });
}

}  // namespace ui

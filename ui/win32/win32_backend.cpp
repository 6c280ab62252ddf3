#include "ui/win32/win32_backend.h"

#include <commctrl.h>

#include "ui/application.h"
#include "ui/null_control_peer.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/gdi_convert.h"
#include "ui/win32/progress_peer.h"
#include "ui/win32/system_failure.h"
#include "ui/win32/text_encoding.h"

namespace ui::win32 {

namespace {

constexpr char kWakeClassName[] = "TelvoraTimerWake";
constexpr UINT kWakeMessage = WM_APP + 1;

}  // namespace

Win32Backend::Win32Backend()
    : app_window_([this] { DisplaysChanged(); }),
      measure_dc_(CheckCreated(CreateCompatibleDC(nullptr), "Cannot create a device context")),
      timers_(clock_, [this] {
        return PostMessageW(wake_window_.get(), kWakeMessage, 0, 0) != FALSE;
      }) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  RegisterTargetClass(kWakeClassName, 0);
  // Created before any timer can be armed (timers need an application, and
  // that needs this backend constructed).
  wake_window_.reset(CreateTargetWindow(wake_target_, kWakeClassName, "",
                                        {0, 0, {0, 0, 0, 0}, HWND_MESSAGE}));
}

Win32Backend::~Win32Backend() = default;

LRESULT Win32Backend::WakeTarget::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == kWakeMessage) {
    backend_.FireDueTimers();
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

void Win32Backend::FireDueTimers() {
  // Only what is due now; ticks falling due while these run come with the
  // next wake, so a slow handler cannot keep the loop from other messages.
  const int64_t now = NowMs();
  auto tick = timers_.TakeDue(now);
  // The worker may ask again from here on: a tick that opens a message box
  // must not stop the ticks due while the box is up. (Not before the first
  // tick is taken, or it would ask again for that very tick.)
  timers_.WakeHandled();
  while (tick) {
    tick->timer->Fire(tick->due_ms);
    tick = timers_.TakeDue(now);
  }
}

HWND Win32Backend::WindowOf(const Form& form) {
  const auto* peer = dynamic_cast<const Win32FormPeer*>(form.peer());
  return peer != nullptr ? peer->hwnd() : nullptr;
}

std::unique_ptr<FormPeer> Win32Backend::CreateFormPeer(Form& form) {
  if (app_ == nullptr) {
    app_ = &form.app();
    app_window_.Attach(*app_);
  }
  return std::make_unique<Win32FormPeer>(*this, form);
}

std::unique_ptr<ControlPeer> Win32Backend::CreateControlPeer(Control& control) {
  auto* form_peer = dynamic_cast<Win32FormPeer*>(control.owner().peer());
  if (form_peer == nullptr) return std::make_unique<NullControlPeer>();
  return std::make_unique<Win32ProgressPeer>(*form_peer, control);
}

Size Win32Backend::MeasureText(const std::string& line, const Font& font) {
  HDC dc = measure_dc_.get();
  // The DC is for measuring alone: the font stays selected for the next
  // measure, which is mostly in the same font (a selection costs the
  // display driver a font lookup).
  HFONT const face = fonts_.Get(font);
  if (GetCurrentObject(dc, OBJ_FONT) != face) SelectObject(dc, face);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  if (const std::optional<int> width = widths_.Find(line, font)) return {*width, metrics.tmHeight};
  const std::wstring wide = Utf8ToWide(line);
  SIZE extent{};
  GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &extent);
  widths_.Add(line, font, extent.cx);
  return {extent.cx, metrics.tmHeight};
}

Size Win32Backend::ScreenSize() {
  if (!screen_size_) screen_size_ = Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return *screen_size_;
}

void Win32Backend::DisplaysChanged() {
  screen_size_.reset();
  monitors_.reset();
}

namespace {

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM found) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info) == FALSE) return TRUE;
  auto& monitors = *reinterpret_cast<std::vector<Rect>*>(found);
  const Rect r = FromRect(info.rcMonitor);
  if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
    monitors.insert(monitors.begin(), r);
  } else {
    monitors.push_back(r);
  }
  return TRUE;
}

}  // namespace

std::vector<Rect> Win32Backend::Monitors() {
  if (monitors_) return *monitors_;
  std::vector<Rect> monitors;
  if (EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors)) ==
          FALSE ||
      monitors.empty()) {
    // Nothing to enumerate (no desktop yet): the primary screen is all,
    // and the next call asks again.
    const Size screen = ScreenSize();
    return {{0, 0, screen.width, screen.height}};
  }
  monitors_ = monitors;
  return monitors;
}

char Win32Backend::DecimalSeparator() {
  wchar_t separator[8] = {};
  // Numbers are written into UTF-8 text one byte per character: a separator
  // outside ASCII would be half a character there.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 1 &&
      separator[0] < 0x80) {
    return static_cast<char>(separator[0]);
  }
  return '.';
}

void Win32Backend::RunLoop() {
  LoopScope loop(*this);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32Backend::QuitLoop() {
  // Modal loops (ours and the system's) pass the quit on outwards, so every
  // loop down to the main one ends.
  if (loop_depth_ > 0) PostQuitMessage(0);
}

void Win32Backend::CancelMouseCapture() { ReleaseCapture(); }

Win32Backend::LoopScope::LoopScope(Win32Backend& backend) : backend_(backend) {
  ++backend_.loop_depth_;
}

Win32Backend::LoopScope::~LoopScope() {
  if (--backend_.loop_depth_ > 0) return;
  // A quit passed on by a modal loop with no main loop left to read it
  // would end the next loop at once.
  MSG msg;
  PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

Win32Backend::TopmostYield::TopmostYield(Win32Backend& backend, const Form* keep)
    : backend_(backend) {
  if (backend_.topmost_yields_++ > 0) return;
  backend_.topmost_kept_ = keep;
  backend_.SetTopmostOfAll(true);
}

Win32Backend::TopmostYield::~TopmostYield() {
  if (--backend_.topmost_yields_ > 0) return;
  backend_.SetTopmostOfAll(false);
  backend_.topmost_kept_ = nullptr;
}

Win32Backend::OtherFormsDisabled::OtherFormsDisabled(const Win32Backend& backend, HWND modal) {
  if (backend.app_ == nullptr) return;
  for (const Form* form : backend.app_->forms()) {
    HWND window = WindowOf(*form);
    if (window != nullptr && window != modal && IsWindowVisible(window) &&
        IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      disabled_.push_back(window);
    }
  }
}

Win32Backend::OtherFormsDisabled::~OtherFormsDisabled() {
  for (HWND window : disabled_) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
}

HWND Win32Backend::DialogOwner(const Form* requested) const {
  if (requested != nullptr) {
    HWND window = WindowOf(*requested);
    if (window != nullptr && IsWindowVisible(window)) return window;
  }
  HWND app_window = application_window();
  if (app_ != nullptr) {
    // The active window if it is one of the forms; otherwise the form the
    // system remembers as last active under the application window.
    for (HWND candidate : {GetActiveWindow(), GetLastActivePopup(app_window)}) {
      for (const Form* form : app_->forms()) {
        if (WindowOf(*form) == candidate && IsWindowVisible(candidate) &&
            IsWindowEnabled(candidate)) {
          return candidate;
        }
      }
    }
  }
  return app_window;
}

bool Win32Backend::TopmostHeldDown(const Form& form) const {
  return topmost_yields_ > 0 && &form != topmost_kept_;
}

void Win32Backend::SetTopmostOfAll(bool yielded) {
  if (app_ == nullptr) return;
  for (const Form* form : app_->forms()) {
    if (!form->topmost() || form == topmost_kept_) continue;
    if (auto* peer = dynamic_cast<Win32FormPeer*>(form->peer())) peer->ApplyTopmost(!yielded);
  }
}

}  // namespace ui::win32

#include "ui/win32/application_window.h"

#include <algorithm>
#include <utility>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/win32/system_failure.h"
#include "ui/win32/text_encoding.h"

namespace ui::win32 {

namespace {
constexpr char kClassName[] = "TelvoraApplication";
// Posted to itself: hand the activation on once WM_ACTIVATE is over.
constexpr UINT kActivateLastPopup = WM_APP + 1;
}  // namespace

ApplicationWindow::ApplicationWindow(std::function<void()> displays_changed)
    : displays_changed_(std::move(displays_changed)) {
  RegisterTargetClass(kClassName, 0);
  // Far off the screen: it has no size, but Wine would still map a pixel
  // of it on the desktop. Message boxes it owns are centred on the screen
  // all the same.
  constexpr int x = -32000;
  constexpr int y = -32000;
  window_.reset(CreateTargetWindow(*this, kClassName, "",
                                   {0, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, {x, y, x, y}, nullptr}));
  z_anchor_.reset(CheckCreated(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, x, y, 0, 0,
                                               window_.get(), nullptr, GetModuleHandleW(nullptr),
                                               nullptr),
                               "Cannot create the application's z-order anchor"));
}

ApplicationWindow::~ApplicationWindow() {
  z_anchor_.reset();
  DetachTarget(window_.get());
}

void ApplicationWindow::Sync() {
  if (!window_ || app_ == nullptr) return;
  if (app_->title() != caption_) {
    caption_ = app_->title();
    SetWindowTextW(window_.get(), Utf8ToWide(caption_).c_str());
  }
  const auto& forms = app_->forms();
  const bool any_visible = std::any_of(forms.begin(), forms.end(),
                                       [](const Form* f) { return f->visible(); });
  if (any_visible == (IsWindowVisible(window_.get()) != FALSE)) return;
  SetWindowPos(window_.get(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                   (any_visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

LRESULT ApplicationWindow::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CLOSE:
      // "Close" on the taskbar button closes the main form.
      if (app_ != nullptr && app_->main_form() != nullptr) {
        Form& main = *app_->main_form();
        app_->Dispatch([&main] { main.Close(); });
      }
      return 0;
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
      displays_changed_();
      break;
    case WM_ACTIVATE:
      // Activated from its taskbar button: the form last used takes over,
      // there is nothing to type into here.
      if (LOWORD(w) != WA_INACTIVE) PostMessageW(window, kActivateLastPopup, 0, 0);
      return 0;
    case kActivateLastPopup: {
      if (GetActiveWindow() != window) return 0;  // something else took over meanwhile
      HWND popup = GetLastActivePopup(window);
      if (popup != window && IsWindowVisible(popup) && IsWindowEnabled(popup)) {
        SetActiveWindow(popup);
      }
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace ui::win32

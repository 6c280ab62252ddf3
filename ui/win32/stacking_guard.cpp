#include "ui/win32/stacking_guard.h"

#include <algorithm>
#include <cstdint>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/win32/system_failure.h"
#include "ui/win32/win32_backend.h"

namespace ui::win32 {

bool CoveredByOtherProgram(HWND window) {
  const DWORD own_process = GetCurrentProcessId();
  for (HWND above = GetWindow(window, GW_HWNDPREV); above != nullptr;
       above = GetWindow(above, GW_HWNDPREV)) {
    if (IsWindowVisible(above) == FALSE) continue;
    const LONG ex_style = GetWindowLongW(above, GWL_EXSTYLE);
    if ((ex_style & WS_EX_TOPMOST) == 0) continue;
    if ((ex_style & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) != 0) continue;
    DWORD process = 0;
    GetWindowThreadProcessId(above, &process);
    if (process != own_process) return true;
  }
  return false;
}

ScopedEventHook StackingGuard::Install(DWORD first_event, DWORD last_event) {
  // Out of context: the events come to this thread's message loop; the
  // program's own moves are left out, so raising itself cannot feed back.
  return ScopedEventHook(CheckCreated(SetWinEventHook(first_event, last_event, nullptr, OnEvent, 0, 0,
                                      WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS),
                      "Cannot watch the stacking of windows"));
}

// Foreground changes up to creation, showing and z-order changes; then
// moves and resizes (a window growing to full screen).
StackingGuard::StackingGuard(Win32Backend& backend)
    : backend_(backend),
      previous_(active_),
      foreground_to_reorder_(Install(EVENT_SYSTEM_FOREGROUND, EVENT_OBJECT_REORDER)),
      location_(Install(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE)),
      limiter_([this](int64_t due_ms) { ArmRetry(due_ms); }) {
  active_ = this;
}

StackingGuard::~StackingGuard() {
  if (retry_timer_ != 0) KillTimer(nullptr, retry_timer_);
  active_ = previous_;
}

void StackingGuard::ArmRetry(int64_t due_ms) {
  const int64_t wait = std::max<int64_t>(USER_TIMER_MINIMUM, due_ms - backend_.NowMs());
  // A thread timer: the message loop calls OnRetry. Replaces any earlier one.
  retry_timer_ = SetTimer(nullptr, retry_timer_, static_cast<UINT>(wait), OnRetry);
  if (retry_timer_ == 0) RaiseLastError("Cannot set a timer");
}

void CALLBACK StackingGuard::OnRetry(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (active_ == nullptr || id != active_->retry_timer_) return;
  active_->retry_timer_ = 0;
  active_->limiter_.CheckCame();
  active_->Check();
}

void CALLBACK StackingGuard::OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG,
                                     DWORD, DWORD) {
  if (active_ == nullptr || window == nullptr) return;
  // Only whole windows: the caret and the cursor move all the time.
  if (event != EVENT_SYSTEM_FOREGROUND && object != OBJID_WINDOW) return;
  active_->Check();
}

void StackingGuard::Check() {
  if (raising_) return;
  Application* app = backend_.application();
  if (app == nullptr) return;
  for (const Form* form : app->forms()) {
    // A form that stepped down for a modal window stays down until it ends.
    if (!form->topmost() || !form->visible() || backend_.TopmostHeldDown(*form)) continue;
    HWND window = Win32Backend::WindowOf(*form);
    if (window == nullptr || !CoveredByOtherProgram(window)) continue;
    if (!limiter_.Allow(backend_.NowMs())) return;
    raising_ = true;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER);
    raising_ = false;
  }
}

}  // namespace ui::win32

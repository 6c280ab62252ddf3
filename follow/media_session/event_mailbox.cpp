/*
 * Carries events from any thread to the window's thread. Post stores an event under the lock and
 * wakes the window with a message; the window procedure then drains the queue and passes the batch
 * to deliver_, outside the lock. The retry timer reaches deliver_ through the same procedure.
 */
#include "follow/media_session/event_mailbox.h"

#include <utility>

#include "base/failure.h"

namespace follow::media_session {
namespace {

constexpr wchar_t kWindowClass[] = L"TelvoraMediaSessionMailbox";
constexpr UINT kWakeMessage = WM_APP + 1;
constexpr UINT_PTR kRetryTimer = 1;

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  // The function's own address finds the module holding this code, be it a DLL or the executable,
  // and the reference count stays untouched, so nothing has to be released.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

}  // namespace

void EventQueue::Post(const SessionEvent& event) {
  std::lock_guard lock(mutex_);
  if (window_ == nullptr) return;
  events_.push_back(event);
  // One wake-up for a run of events: the window takes them all at once.
  if (!wake_posted_ && PostMessageW(window_, kWakeMessage, 0, 0)) wake_posted_ = true;
}

std::vector<SessionEvent> EventQueue::Take() {
  std::lock_guard lock(mutex_);
  // Cleared under the same lock as the swap, so an event posted after it asks for a new wake-up.
  wake_posted_ = false;
  return std::exchange(events_, {});
}

void EventQueue::Close() {
  std::lock_guard lock(mutex_);
  window_ = nullptr;
  events_.clear();
}

EventMailbox::EventMailbox(std::function<void(std::vector<SessionEvent>)> deliver)
    : deliver_(std::move(deliver)) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &EventMailbox::WindowProcedure;
  window_class.hInstance = ThisModule();
  window_class.lpszClassName = kWindowClass;
  if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw base::Failure("Could not register the media session's window class");
  }
  window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            ThisModule(), nullptr);
  if (window_ == nullptr) throw base::Failure("Could not create the media session's window");
  // Messages sent during creation find no mailbox yet and go to DefWindowProcW.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  queue_ = std::make_shared<EventQueue>(window_);
}

EventMailbox::~EventMailbox() {
  // The queue closes first, since a handler may still hold it and must not post to a destroyed
  // window.
  Close();
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void EventMailbox::Close() {
  queue_->Close();
  CancelRetry();
}

void EventMailbox::RetryAfter(uint32_t ms) { SetTimer(window_, kRetryTimer, ms, nullptr); }

void EventMailbox::CancelRetry() { KillTimer(window_, kRetryTimer); }

void EventMailbox::Drain() {
  std::vector<SessionEvent> events = queue_->Take();
  // A wake-up already posted when the queue was closed finds it empty.
  if (!events.empty()) deliver_(std::move(events));
}

LRESULT CALLBACK EventMailbox::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  auto* mailbox = reinterpret_cast<EventMailbox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (mailbox != nullptr) {
    if (message == kWakeMessage) {
      mailbox->Drain();
      return 0;
    }
    if (message == WM_TIMER && wparam == kRetryTimer) {
      // SetTimer repeats until killed. Killing it before delivering makes it fire once and lets
      // the receiver set a new one.
      mailbox->CancelRetry();
      mailbox->deliver_({SessionEvent{SessionEvent::Kind::kRetry}});
      return 0;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace follow::media_session

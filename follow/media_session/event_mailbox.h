#pragma once
// Brings what the media session tells on its own threads to the program's
// thread. Handlers post to the queue from any thread; a message-only window
// of the thread that made the mailbox takes the queue from its event loop
// and hands it on. The same window runs the retry timer.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace follow::media_session {

struct SessionEvent {
  enum class Kind {
    kManagerReady,           // RequestAsync completed
    kManagerFailed,          // RequestAsync ended without a manager
    kSessionsChanged,
    kCurrentSessionChanged,
    kTimelineChanged,        // of `session`
    kPlaybackChanged,        // of `session`
    kWatchChanged,           // the source's own: report the watched player
    kNotice,                 // the source's own: tell the notice waiting
    kRetry,                  // the retry timer
  };
  Kind kind;
  uint64_t session = 0;  // the source's number for the session
  HRESULT error = S_OK;  // kManagerFailed
};

// The part the handlers share; it outlives the mailbox while a handler
// holds it, and takes nothing more once closed.
class EventQueue {
 public:
  explicit EventQueue(HWND window) : window_(window) {}
  // Any thread.
  void Post(const SessionEvent& event);
  // The mailbox's thread.
  std::vector<SessionEvent> Take();
  void Close();

 private:
  std::mutex mutex_;
  std::vector<SessionEvent> events_;
  HWND window_;
  bool wake_posted_ = false;
};

class EventMailbox {
 public:
  // `deliver` runs on this thread, from its event loop. Raises
  // base::Failure when the window cannot be made.
  explicit EventMailbox(std::function<void(std::vector<SessionEvent>)> deliver);
  ~EventMailbox();
  EventMailbox(const EventMailbox&) = delete;
  EventMailbox& operator=(const EventMailbox&) = delete;

  const std::shared_ptr<EventQueue>& queue() const { return queue_; }
  // Stops taking events (what is queued is dropped) and the timer.
  void Close();
  // One kRetry after `ms`; replaces one pending.
  void RetryAfter(uint32_t ms);
  void CancelRetry();

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Drain();

  std::function<void(std::vector<SessionEvent>)> deliver_;
  HWND window_ = nullptr;
  std::shared_ptr<EventQueue> queue_;
};

}  // namespace follow::media_session

#pragma once
// Timer ticks due at exact times on the performance clock. A worker thread
// sleeps on a waitable timer until the earliest due time and then only asks
// the UI thread to wake (one request pending at a time); the UI thread takes the due ticks
// off the schedule and fires them itself, so ticks run inside whatever
// message loop is turning at the time (modal forms, message boxes, dialogs).
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "ui/timer_queue.h"
#include "ui/win32/performance_clock.h"
#include "ui/win32/scoped_handles.h"

namespace ui {
class Timer;
}

namespace ui::win32 {

class TimerService {
 public:
  // `request_wake` runs on the worker thread and must only post a message;
  // it returns false if the message could not be posted.
  TimerService(const PerformanceClock& clock, std::function<bool()> request_wake);
  ~TimerService();
  TimerService(const TimerService&) = delete;
  TimerService& operator=(const TimerService&) = delete;

  // UI thread.
  void Schedule(Timer& timer, int64_t due_ms);
  void Cancel(Timer& timer);
  // The wake request has arrived: the worker may post the next one.
  void WakeHandled();
  // Removes and returns the earliest tick if it is due by `now_ms`.
  std::optional<TimerQueue::DueTick> TakeDue(int64_t now_ms);
  size_t pending() const;

 private:
  static DWORD WINAPI RunWorker(void* self);
  void Run();
  void ScheduleChanged();
  void RaiseResolution(bool raise);
  // Sleeps until `ticks` from now or the schedule changes.
  void WaitFor(int64_t ticks);

  const PerformanceClock& clock_;
  std::function<bool()> request_wake_;

  mutable std::mutex mutex_;
  TimerQueue queue_;  // under mutex_
  bool wake_pending_ = false;
  bool stopping_ = false;

  ScopedKernelHandle changed_;  // auto-reset event: the schedule changed
  ScopedKernelHandle due_;      // waitable timer: the earliest tick is due
  // Without a high-resolution waitable timer the system's timer period is
  // raised instead while ticks wait.
  bool high_resolution_ = false;
  bool resolution_raised_ = false;  // worker thread only
  ScopedKernelHandle worker_;
};

}  // namespace ui::win32

#include "ui/win32/timer_service.h"

#include <mmsystem.h>

#include <algorithm>
#include <cmath>

#include "ui/win32/system_failure.h"

namespace ui::win32 {

namespace {
// Far-off ticks are waited for in pieces (a wait takes at most ~49 days).
constexpr double kLongestWaitMs = 3'600'000.0;
// Windows 10 1803 and later; older systems refuse the flag.
constexpr DWORD kHighResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

// A waitable timer that ends its waits within a fraction of a millisecond
// where the system has one, else a plain one (as fine as the timer period).
HANDLE CreateDueTimer(bool& high_resolution) {
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  high_resolution = timer != nullptr;
  if (timer == nullptr) timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  return timer;
}
}  // namespace

TimerService::TimerService(const PerformanceClock& clock, std::function<bool()> request_wake)
    : clock_(clock),
      request_wake_(std::move(request_wake)),
      // Without the event every wait would return at once and the worker
      // would spin at full speed.
      changed_(CheckCreated(CreateEventA(nullptr, FALSE, FALSE, nullptr),
                            "Cannot create the timer event")),
      due_(CheckCreated(CreateDueTimer(high_resolution_), "Cannot create the waitable timer")) {
  worker_.reset(CheckCreated(CreateThread(nullptr, 0, &TimerService::RunWorker, this, 0, nullptr),
                             "Cannot start the timer thread"));
}

DWORD WINAPI TimerService::RunWorker(void* self) {
  static_cast<TimerService*>(self)->Run();
  return 0;
}

TimerService::~TimerService() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ScheduleChanged();
  WaitForSingleObject(worker_.get(), INFINITE);
}

void TimerService::ScheduleChanged() { SetEvent(changed_.get()); }

void TimerService::Schedule(Timer& timer, int64_t due_ms) {
  {
    std::lock_guard lock(mutex_);
    queue_.Schedule(timer, due_ms);
  }
  ScheduleChanged();
}

void TimerService::Cancel(Timer& timer) {
  {
    std::lock_guard lock(mutex_);
    queue_.Cancel(timer);
  }
  ScheduleChanged();
}

void TimerService::WakeHandled() {
  {
    std::lock_guard lock(mutex_);
    wake_pending_ = false;
  }
  ScheduleChanged();
}

std::optional<TimerQueue::DueTick> TimerService::TakeDue(int64_t now_ms) {
  std::lock_guard lock(mutex_);
  return queue_.TakeDue(now_ms);
}

size_t TimerService::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void TimerService::RaiseResolution(bool raise) {
  if (high_resolution_ || raise == resolution_raised_) return;
  resolution_raised_ = raise;
  if (raise) {
    timeBeginPeriod(1);
  } else {
    timeEndPeriod(1);
  }
}

void TimerService::WaitFor(int64_t ticks) {
  // In the timer's 100 ns units, rounded up so it never ends early; a
  // negative due time counts from now.
  const double wait_ms = std::min(clock_.MsExact(ticks), kLongestWaitMs);
  LARGE_INTEGER due{};
  due.QuadPart = -static_cast<LONGLONG>(std::ceil(wait_ms * 10'000.0));
  if (SetWaitableTimer(due_.get(), &due, 0, nullptr, nullptr, FALSE) == FALSE) {
    // Not expected; a plain wait still keeps the worker from spinning.
    WaitForSingleObject(changed_.get(), static_cast<DWORD>(std::ceil(wait_ms)));
    return;
  }
  // Wakes early when the schedule changes (a nearer tick, a cancel).
  const HANDLE handles[] = {changed_.get(), due_.get()};
  WaitForMultipleObjects(2, handles, FALSE, INFINITE);
}

void TimerService::Run() {
  // It only sleeps and posts; when it is due it must get the processor.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // The finer system timer period costs power; hold it only while a tick
    // is waiting.
    RaiseResolution(!queue_.empty());
    if (queue_.empty() || wake_pending_) {
      lock.unlock();
      WaitForSingleObject(changed_.get(), INFINITE);
      lock.lock();
      continue;
    }
    const int64_t due_ticks = clock_.TicksAtMs(*queue_.EarliestDue());
    const int64_t now_ticks = clock_.Ticks();
    if (now_ticks >= due_ticks) {
      wake_pending_ = true;
      lock.unlock();
      const bool posted = request_wake_();
      lock.lock();
      if (!posted) {
        // The queue refused (it is full or the window is gone); try again
        // shortly rather than spinning on the refusal.
        wake_pending_ = false;
        lock.unlock();
        WaitForSingleObject(changed_.get(), 10);
        lock.lock();
      }
      continue;
    }
    lock.unlock();
    WaitFor(due_ticks - now_ticks);
    lock.lock();
  }
  RaiseResolution(false);
}

}  // namespace ui::win32

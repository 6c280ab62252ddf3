#include "ui/win32/timer_service.h"

#include <mmsystem.h>

#include <algorithm>

#include "ui/win32/system_failure.h"

namespace ui::win32 {

namespace {
// The system's waits can end a millisecond or more late even at the finest
// timer period (several under Wine on a busy machine); the last stretch
// before a due time is spun instead, yielding the processor as it goes.
constexpr double kSpinWindowUs = 3000.0;
// Far-off ticks are waited for in pieces (a wait takes at most ~49 days).
constexpr double kLongestWaitMs = 3'600'000.0;
}  // namespace

TimerService::TimerService(const PerformanceClock& clock, std::function<bool()> request_wake)
    : clock_(clock),
      request_wake_(std::move(request_wake)),
      // Without the event every wait would return at once and the worker
      // would spin at full speed.
      changed_(CheckCreated(CreateEventA(nullptr, FALSE, FALSE, nullptr),
                            "Cannot create the timer event")) {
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

void TimerService::ScheduleChanged() {
  generation_.fetch_add(1);
  SetEvent(changed_.get());
}

void TimerService::Schedule(Timer& timer, int64_t due_ms) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = key_of_.find(&timer); it != key_of_.end()) schedule_.erase(it->second);
    const Key key{due_ms, next_sequence_++};
    schedule_[key] = &timer;
    key_of_[&timer] = key;
  }
  ScheduleChanged();
}

void TimerService::Cancel(Timer& timer) {
  {
    std::lock_guard lock(mutex_);
    auto it = key_of_.find(&timer);
    if (it == key_of_.end()) return;
    schedule_.erase(it->second);
    key_of_.erase(it);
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

std::optional<TimerService::DueTick> TimerService::TakeDue(int64_t now_ms) {
  std::lock_guard lock(mutex_);
  if (schedule_.empty()) return std::nullopt;
  auto first = schedule_.begin();
  if (first->first.first > now_ms) return std::nullopt;
  const DueTick tick{first->second, first->first.first};
  key_of_.erase(first->second);
  schedule_.erase(first);
  return tick;
}

size_t TimerService::pending() const {
  std::lock_guard lock(mutex_);
  return schedule_.size();
}

void TimerService::RaiseResolution(bool raise) {
  if (raise == resolution_raised_) return;
  resolution_raised_ = raise;
  if (raise) {
    timeBeginPeriod(1);
  } else {
    timeEndPeriod(1);
  }
}

void TimerService::Run() {
  // It only sleeps and posts; when it is due it must get the processor.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // The finer system timer period costs power; hold it only while a tick
    // is waiting.
    RaiseResolution(!schedule_.empty());
    if (schedule_.empty() || wake_pending_) {
      lock.unlock();
      WaitForSingleObject(changed_.get(), INFINITE);
      lock.lock();
      continue;
    }
    const int64_t due_ticks = clock_.TicksAtMs(schedule_.begin()->first.first);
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
    const uint64_t generation = generation_.load();
    lock.unlock();
    const double remaining_us = clock_.MsExact(due_ticks - now_ticks) * 1000.0;
    if (remaining_us > kSpinWindowUs) {
      // Wakes early when the schedule changes (a nearer tick, a cancel).
      const double wait_ms = std::min((remaining_us - kSpinWindowUs) / 1000.0, kLongestWaitMs);
      WaitForSingleObject(changed_.get(), static_cast<DWORD>(wait_ms));
    } else {
      while (clock_.Ticks() < due_ticks && generation_.load() == generation) SwitchToThread();
    }
    lock.lock();
  }
  RaiseResolution(false);
}

}  // namespace ui::win32

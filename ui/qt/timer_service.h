#pragma once
// Timer ticks due at exact times on a monotonic microsecond clock, kept in
// the shared TimerQueue. One precise single-shot Qt timer waits for the
// earliest due time; when it goes off, the ticks due by then fire with
// their own due times (never the time they ran at), so a chain re-armed from
// its ticks does not drift.
#include <cstdint>
#include <functional>
#include <optional>

#include <QTimer>

#include "ui/timer_queue.h"

namespace ui {
class Timer;
}

namespace ui::qt {

class TimerService {
 public:
  // `now_us`: the monotonic clock in microseconds.
  explicit TimerService(std::function<int64_t()> now_us);
  TimerService(const TimerService&) = delete;
  TimerService& operator=(const TimerService&) = delete;

  int64_t NowMs() const { return now_us_() / 1000; }
  void Schedule(Timer& timer, int64_t due_ms);
  void Cancel(Timer& timer);
  // Fires what is due now (what falls due while these run waits for the
  // next pass, so a slow handler cannot hold the loop), then re-arms.
  void FireDue();

  // The wait the Qt timer is armed with, in whole ms rounded up so that it
  // never goes off before the due time; nullopt when nothing is scheduled.
  std::optional<int> ArmedWaitMs() const;
  size_t pending() const { return queue_.size(); }
  // The wait for a tick due at `due_ms` when the clock reads `now_us`.
  static int WaitMsFor(int64_t due_ms, int64_t now_us);

 private:
  void Rearm();

  std::function<int64_t()> now_us_;
  TimerQueue queue_;
  QTimer wake_;
};

}  // namespace ui::qt

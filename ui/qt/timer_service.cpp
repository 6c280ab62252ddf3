#include "ui/qt/timer_service.h"

#include <algorithm>
#include <limits>

#include "ui/timer.h"

namespace ui::qt {

TimerService::TimerService(std::function<int64_t()> now_us) : now_us_(std::move(now_us)) {
  wake_.setSingleShot(true);
  // The coarse kinds may come up to 5% late; the precise one keeps to the ms.
  wake_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wake_, &QTimer::timeout, [this] { FireDue(); });
}

int TimerService::WaitMsFor(int64_t due_ms, int64_t now_us) {
  const int64_t remaining_us = due_ms * 1000 - now_us;
  if (remaining_us <= 0) return 0;
  const int64_t wait_ms = (remaining_us + 999) / 1000;
  return static_cast<int>(std::min<int64_t>(wait_ms, std::numeric_limits<int>::max()));
}

void TimerService::Schedule(Timer& timer, int64_t due_ms) {
  queue_.Schedule(timer, due_ms);
  Rearm();
}

void TimerService::Cancel(Timer& timer) {
  queue_.Cancel(timer);
  Rearm();
}

std::optional<int> TimerService::ArmedWaitMs() const {
  if (!wake_.isActive()) return std::nullopt;
  return wake_.interval();
}

void TimerService::Rearm() {
  const std::optional<int64_t> earliest = queue_.EarliestDue();
  if (!earliest) {
    wake_.stop();
    return;
  }
  wake_.start(WaitMsFor(*earliest, now_us_()));
}

void TimerService::FireDue() {
  const int64_t now = NowMs();
  // Armed again first: a tick that opens a dialog runs a nested loop, in
  // which the ticks due meanwhile must still come.
  Rearm();
  while (auto tick = queue_.TakeDue(now)) {
    tick->timer->Fire(tick->due_ms);
  }
  Rearm();
}

}  // namespace ui::qt

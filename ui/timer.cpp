#include "ui/timer.h"

#include "ui/application.h"
#include "ui/backend.h"

namespace ui {

Timer::Timer(Application& app, std::string name, uint32_t interval_ms, bool enabled)
    : app_(app), name_(std::move(name)), interval_(interval_ms), enabled_(enabled) {
  Restart();
}

Timer::~Timer() { Disarm(); }

void Timer::SetInterval(uint32_t interval_ms) {
  if (interval_ms == interval_) return;
  interval_ = interval_ms;
  Restart();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void Timer::FireOnceAt(int64_t due_ms) {
  Disarm();
  enabled_ = true;
  one_shot_ = true;
  due_ms_ = due_ms;
  armed_ = true;
  app_.backend().ScheduleTimer(*this, due_ms_);
}

void Timer::Restart() {
  one_shot_ = false;
  if (!enabled_ || interval_ == 0) {
    Disarm();
    return;
  }
  // Inside our own tick the countdown starts when that tick was due, not
  // when its handler got round to re-arming us.
  const int64_t base = in_tick_ ? tick_due_ms_ : app_.backend().NowMs();
  due_ms_ = base + interval_;
  armed_ = true;
  app_.backend().ScheduleTimer(*this, due_ms_);
}

void Timer::Disarm() {
  if (!armed_) return;
  armed_ = false;
  app_.backend().CancelTimer(*this);
}

void Timer::Fire(int64_t due_ms) {
  if (!armed_ || due_ms != due_ms_) return;  // a stale request
  const bool outer_in_tick = in_tick_;
  const int64_t outer_tick_due = tick_due_ms_;
  in_tick_ = true;
  tick_due_ms_ = due_ms;
  if (one_shot_) {
    one_shot_ = false;
    armed_ = false;
    enabled_ = false;
  } else {
    // The plain repeat, counted from this tick's due time.
    due_ms_ = due_ms + interval_;
    app_.backend().ScheduleTimer(*this, due_ms_);
  }
  std::optional<std::string> failure;
  if (OnTimer) failure = app_.RunHandler(OnTimer);
  in_tick_ = outer_in_tick;
  tick_due_ms_ = outer_tick_due;
  // Reported after the tick is over: the report's own loop may run commands
  // that re-arm this timer, and those must count from now.
  if (failure) app_.ReportFailure(*failure);
}

}  // namespace ui

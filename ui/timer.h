#pragma once
// A repeating timer component. Ticks are due at exact times on the backend's
// monotonic clock: a repeat is due one interval after the tick before it was
// due, and an interval set from inside the timer's own tick counts from that
// tick's due time, so lateness never adds up from tick to tick.
#include <cstdint>
#include <functional>
#include <string>

namespace ui {

class Application;

class Timer {
 public:
  Timer(Application& app, std::string name, uint32_t interval_ms = 1000, bool enabled = true);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::string& name() const { return name_; }

  uint32_t interval() const { return interval_; }
  // A different value (or enabling) starts a fresh countdown of the whole
  // interval; the same value does nothing; a disabled timer only stores it.
  void SetInterval(uint32_t interval_ms);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // One tick at `due_ms` on the backend's clock (at once when that has
  // passed), after which the timer is disabled; replaces any pending tick.
  void FireOnceAt(int64_t due_ms);

  int tag = 0;
  std::function<void()> OnTimer;

  // Called by the backend when a tick requested through ScheduleTimer is due.
  void Fire(int64_t due_ms);

  // Due time of the pending tick, if any (for backends and tests).
  bool armed() const { return armed_; }
  int64_t due_ms() const { return due_ms_; }

 private:
  void Restart();
  void Disarm();

  Application& app_;
  std::string name_;
  uint32_t interval_;
  bool enabled_;
  bool armed_ = false;
  int64_t due_ms_ = 0;
  bool one_shot_ = false;
  bool in_tick_ = false;
  int64_t tick_due_ms_ = 0;
};

}  // namespace ui

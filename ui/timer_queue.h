#pragma once
// The ticks the timers have asked for, in due order. Both backends keep
// their schedule here; they differ only in how they wait for the earliest.
// Not thread-safe: a backend that reads it from another thread locks it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace ui {

class Timer;

class TimerQueue {
 public:
  struct DueTick {
    Timer* timer;
    int64_t due_ms;
  };

  // Replaces any earlier request of the same timer. Requests due at the same
  // time come out in the order they were made.
  void Schedule(Timer& timer, int64_t due_ms);
  void Cancel(Timer& timer);
  // The earliest request, if it is due by `now_ms`, taken off the queue.
  std::optional<DueTick> TakeDue(int64_t now_ms);
  std::optional<int64_t> EarliestDue() const;
  bool empty() const { return by_due_.empty(); }
  size_t size() const { return by_due_.size(); }

 private:
  using Key = std::pair<int64_t, uint64_t>;  // due time, then order of request
  std::map<Key, Timer*> by_due_;
  std::map<Timer*, Key> key_of_;
  uint64_t next_sequence_ = 0;
};

}  // namespace ui

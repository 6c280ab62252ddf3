/*
 * Holds at most one pending tick per timer in two maps, by due time and by timer, that change
 * together.
 */
#include "ui/timer_queue.h"

namespace ui {

void TimerQueue::Schedule(Timer& timer, int64_t due_ms) {
  Cancel(timer);
  // Two requests due at 500 get keys (500, 0) and (500, 1), so the sequence number breaks the tie.
  const Key key{due_ms, next_sequence_++};
  by_due_.emplace(key, &timer);
  key_of_.emplace(&timer, key);
}

void TimerQueue::Cancel(Timer& timer) {
  const auto it = key_of_.find(&timer);
  if (it == key_of_.end()) return;
  by_due_.erase(it->second);
  key_of_.erase(it);
}

std::optional<TimerQueue::DueTick> TimerQueue::TakeDue(int64_t now_ms) {
  if (by_due_.empty()) return std::nullopt;
  const auto first = by_due_.begin();
  if (first->first.first > now_ms) return std::nullopt;
  const DueTick tick{first->second, first->first.first};
  // Goes first, because erasing `first` from by_due_ invalidates it.
  key_of_.erase(first->second);
  by_due_.erase(first);
  return tick;
}

std::optional<int64_t> TimerQueue::EarliestDue() const {
  if (by_due_.empty()) return std::nullopt;
  return by_due_.begin()->first.first;
}

}  // namespace ui

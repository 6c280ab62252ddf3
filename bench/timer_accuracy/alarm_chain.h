#pragma once
// The playback scheduler's way of waiting: one-shot ticks of a ui::Timer at
// absolute due times (the start plus the intervals so far), so lateness
// never adds up. Both timer-accuracy programs run it beside their chains.
#include <cstdint>
#include <functional>
#include <vector>

#include "bench/timer_accuracy/chain_report.h"
#include "ui/timer.h"

namespace bench {

class AlarmChain {
 public:
  AlarmChain(ui::Application& app, const std::vector<uint32_t>& intervals,
             std::function<double()> now_exact_ms, std::function<void()> on_done)
      : intervals_(intervals), now_(std::move(now_exact_ms)), on_done_(std::move(on_done)),
        timer_(app, "Alarm", 1000, false) {
    timer_.OnTimer = [this] {
      record_.Record(now_(), static_cast<double>(due_ms_));
      if (++next_ == intervals_.size()) {
        record_.done = true;
        on_done_();
        return;
      }
      due_ms_ += intervals_[next_];
      timer_.FireOnceAt(due_ms_);
    };
  }

  void Start(int64_t start_ms) {
    due_ms_ = start_ms + intervals_[0];
    timer_.FireOnceAt(due_ms_);
  }
  const TickChain& record() const { return record_; }

 private:
  const std::vector<uint32_t>& intervals_;
  std::function<double()> now_;
  std::function<void()> on_done_;
  ui::Timer timer_;
  TickChain record_;
  size_t next_ = 0;
  int64_t due_ms_ = 0;
};

}  // namespace bench

/*
 * Allows a raise while fewer than kMaxRaises lie in the window, otherwise refuses and asks for one
 * later check.
 */
#include "ui/raise_limiter.h"

#include <utility>

namespace ui {

RaiseLimiter::RaiseLimiter(std::function<void(int64_t due_ms)> arm_check)
    : arm_check_(std::move(arm_check)) {}

bool RaiseLimiter::Allow(int64_t now_ms) {
  while (!recent_.empty() && now_ms - recent_.front() >= kWindowMs) recent_.pop_front();
  if (static_cast<int>(recent_.size()) < kMaxRaises) {
    recent_.push_back(now_ms);
    return true;
  }
  if (!armed_due_ && arm_check_) {
    // The oldest raise that counts leaves the window then.
    armed_due_ = recent_.front() + kWindowMs;
    // With ten raises from 0 to 900, a refusal at 950 arms 1000.
    arm_check_(*armed_due_);
  }
  return false;
}

}  // namespace ui

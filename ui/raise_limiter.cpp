#include "ui/raise_limiter.h"

namespace ui {

bool RaiseLimiter::Allow(int64_t now_ms) {
  while (!recent_.empty() && now_ms - recent_.front() >= kWindowMs) recent_.pop_front();
  if (static_cast<int>(recent_.size()) >= kMaxRaises) return false;
  recent_.push_back(now_ms);
  return true;
}

}  // namespace ui

#pragma once
// Bounds how often the overlay puts itself back on top: another program that
// also insists on being the topmost window would otherwise take turns with
// it for ever, each reacting to the other's move.
#include <cstdint>
#include <deque>

namespace ui {

class RaiseLimiter {
 public:
  static constexpr int kMaxRaises = 10;
  static constexpr int64_t kWindowMs = 1000;

  // Whether a raise at `now_ms` may go ahead (and counts it if so): at most
  // kMaxRaises within any kWindowMs.
  bool Allow(int64_t now_ms);

 private:
  std::deque<int64_t> recent_;  // times of the allowed raises, oldest first
};

}  // namespace ui

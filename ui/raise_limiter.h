#pragma once
// Bounds how often the overlay puts itself back on top: another program that
// also insists on being the topmost window would otherwise take turns with
// it for ever, each reacting to the other's move.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace ui {

class RaiseLimiter {
 public:
  static constexpr int kMaxRaises = 10;
  static constexpr int64_t kWindowMs = 1000;

  // `arm_check(due_ms)` asks the owner to look at the stacking once more at
  // `due_ms`: a window that covered the overlay while raises were refused
  // and then sat still would otherwise never be answered.
  explicit RaiseLimiter(std::function<void(int64_t due_ms)> arm_check = {});

  // Whether a raise at `now_ms` may go ahead (and counts it if so): at most
  // kMaxRaises within any kWindowMs. A refusal arms one check for the
  // moment the next raise is allowed, unless one is armed already.
  bool Allow(int64_t now_ms);
  // The armed check has come: a refusal from now on arms another.
  void CheckCame() { armed_due_.reset(); }

 private:
  std::function<void(int64_t)> arm_check_;
  std::deque<int64_t> recent_;  // times of the allowed raises, oldest first
  std::optional<int64_t> armed_due_;
};

}  // namespace ui

#pragma once
// Acts inside message loops the test does not own (a modal form, a message
// box, the file dialog): a plain system timer runs the steps one after the
// other, every few milliseconds, whichever loop of the thread is turning. A
// step returns true when it has done its part; until then it is tried again.
#include <windows.h>

#include <functional>
#include <map>
#include <vector>

namespace program_test {

class TimedSteps {
 public:
  using Step = std::function<bool()>;
  explicit TimedSteps(std::vector<Step> steps, UINT period_ms = 10);
  ~TimedSteps();
  TimedSteps(const TimedSteps&) = delete;
  TimedSteps& operator=(const TimedSteps&) = delete;

  bool finished() const { return next_ >= steps_.size(); }
  // Steps done so far (for reporting where a sequence got stuck).
  size_t done() const { return next_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
  static std::map<UINT_PTR, TimedSteps*>& Running();
  void RunStep();

  std::vector<Step> steps_;
  size_t next_ = 0;
  // A step that sends a message can let a nested loop serve the timer again.
  bool in_step_ = false;
  UINT_PTR id_ = 0;
};

}  // namespace program_test

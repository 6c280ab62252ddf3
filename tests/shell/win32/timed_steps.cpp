/*
 * Runs the steps from a thread timer: each tick finds its object by timer id and tries the current
 * step, moving on only when that returns true.
 */
#include "tests/shell/win32/timed_steps.h"

namespace program_test {

TimedSteps::TimedSteps(std::vector<Step> steps, UINT period_ms) : steps_(std::move(steps)) {
  id_ = SetTimer(nullptr, 0, period_ms, &TimedSteps::Tick);
  if (id_ != 0) Running()[id_] = this;
}

TimedSteps::~TimedSteps() {
  if (id_ == 0) return;
  KillTimer(nullptr, id_);
  Running().erase(id_);
}

std::map<UINT_PTR, TimedSteps*>& TimedSteps::Running() {
  // One map per thread, as windowless timers belong to their thread; an object must therefore be
  // destroyed on the thread that made it.
  static thread_local std::map<UINT_PTR, TimedSteps*> running;
  return running;
}

void CALLBACK TimedSteps::Tick(HWND, UINT, UINT_PTR id, DWORD) {
  const auto it = Running().find(id);
  if (it != Running().end()) it->second->RunStep();
}

void TimedSteps::RunStep() {
  if (in_step_ || finished()) return;
  in_step_ = true;
  if (steps_[next_]()) ++next_;
  in_step_ = false;
}

}  // namespace program_test

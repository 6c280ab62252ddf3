// The timer service's worker: a due tick asks the UI thread to wake, once
// per handled wake. The order of ticks is the shared queue's (timer_queue_test).
#include "ui/win32/timer_service.h"

#include <gtest/gtest.h>

#include <atomic>

#include "tests/ui/win32/win32_test_support.h"

namespace {

using ui::win32::TimerService;

class TimerServiceTest : public win32_test::BackendTest {
 protected:
  // Disabled, so they never schedule themselves; only their addresses count.
  ui::Timer a{app, "A", 1000, false};

  std::atomic<int> wakes{0};
  ui::win32::ScopedKernelHandle woken{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  TimerService service{backend.clock(), [this] {
                         ++wakes;
                         SetEvent(woken.get());
                         return true;
                       }};

  size_t TakeAllDue(int64_t now) {
    size_t taken = 0;
    while (service.TakeDue(now)) ++taken;
    return taken;
  }
};

TEST_F(TimerServiceTest, DueTickAsksForAWakeAndAgainOnceTheLastWasHandled) {
  service.Schedule(a, 0);
  ASSERT_EQ(WaitForSingleObject(woken.get(), 10'000), WAIT_OBJECT_0);
  EXPECT_EQ(wakes, 1);
  // Still due and the wake handled: the worker asks again.
  service.WakeHandled();
  ASSERT_EQ(WaitForSingleObject(woken.get(), 10'000), WAIT_OBJECT_0);
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(TakeAllDue(backend.NowMs()), 1u);
  EXPECT_EQ(service.pending(), 0u);
}

TEST_F(TimerServiceTest, CancelledTickIsGone) {
  service.Schedule(a, backend.NowMs() + 60'000);
  EXPECT_EQ(service.pending(), 1u);
  service.Cancel(a);
  EXPECT_EQ(service.pending(), 0u);
}

}  // namespace

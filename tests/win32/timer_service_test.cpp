// The timer service's schedule on its own, with due times already past, so
// the order of ticks is exact and no real time has to pass.
#include "ui/win32/timer_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "tests/win32/win32_test_support.h"

namespace {

using ui::win32::TimerService;

class TimerServiceTest : public win32_test::BackendTest {
 protected:
  // Disabled, so they never schedule themselves; only their addresses count.
  ui::Timer a{app, "A", 1000, false};
  ui::Timer b{app, "B", 1000, false};
  ui::Timer c{app, "C", 1000, false};
  ui::Timer d{app, "D", 1000, false};

  std::atomic<int> wakes{0};
  ui::win32::ScopedKernelHandle woken{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  TimerService service{backend.clock(), [this] {
                         ++wakes;
                         SetEvent(woken.get());
                         return true;
                       }};

  std::vector<std::pair<const ui::Timer*, int64_t>> TakeAllDue(int64_t now) {
    std::vector<std::pair<const ui::Timer*, int64_t>> taken;
    while (auto tick = service.TakeDue(now)) taken.emplace_back(tick->timer, tick->due_ms);
    return taken;
  }
};

TEST_F(TimerServiceTest, DueTicksComeInDueOrderThenOrderOfRequest) {
  service.Schedule(a, 5);
  service.Schedule(b, 3);
  service.Schedule(c, 5);
  service.Schedule(d, 9);
  const std::vector<std::pair<const ui::Timer*, int64_t>> expected{{&b, 3}, {&a, 5}, {&c, 5}};
  EXPECT_EQ(TakeAllDue(8), expected);
  EXPECT_EQ(service.pending(), 1u);  // d is not due yet
}

TEST_F(TimerServiceTest, NewRequestReplacesTheOldOneAndCancelRemovesIt) {
  service.Schedule(a, 5);
  service.Schedule(a, 7);
  service.Schedule(b, 6);
  service.Cancel(b);
  service.Cancel(c);  // never scheduled: nothing happens
  EXPECT_TRUE(TakeAllDue(6).empty());
  const std::vector<std::pair<const ui::Timer*, int64_t>> expected{{&a, 7}};
  EXPECT_EQ(TakeAllDue(7), expected);
  EXPECT_EQ(service.pending(), 0u);
}

TEST_F(TimerServiceTest, DueTickAsksForAWakeAndAgainOnceTheLastWasHandled) {
  service.Schedule(a, 0);
  ASSERT_EQ(WaitForSingleObject(woken.get(), 10'000), WAIT_OBJECT_0);
  EXPECT_EQ(wakes, 1);
  // Still due and the wake handled: the worker asks again.
  service.WakeHandled();
  ASSERT_EQ(WaitForSingleObject(woken.get(), 10'000), WAIT_OBJECT_0);
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(TakeAllDue(backend.NowMs()).size(), 1u);
}

}  // namespace

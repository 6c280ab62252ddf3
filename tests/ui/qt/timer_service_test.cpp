// The Qt timers' schedule arithmetic on a clock the test sets: ticks fire
// with their own due times (a chain counts from due times, not from when a
// tick ran) and the Qt timer is never armed to go off before a due time.
#include "ui/qt/timer_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/application.h"
#include "ui/headless/headless_backend.h"
#include "ui/timer.h"

namespace {

// The model's timers on the Qt service, with the clock in the test's hands.
class ClockedBackend : public ui::headless::HeadlessBackend {
 public:
  int64_t now_us = 0;
  ui::qt::TimerService service{[this] { return now_us; }};
  int64_t NowMs() override { return service.NowMs(); }
  void ScheduleTimer(ui::Timer& timer, int64_t due_ms) override { service.Schedule(timer, due_ms); }
  void CancelTimer(ui::Timer& timer) override { service.Cancel(timer); }
};

class QtTimerServiceTest : public ::testing::Test {
 protected:
  ClockedBackend backend;
  ui::Application app{backend};
};

TEST(QtTimerWait, RoundsUpToWholeMillisecondsAndNeverBelowZero) {
  struct Case {
    int64_t due_ms, now_us;
    int wait_ms;
  };
  for (const Case& c : std::vector<Case>{{1000, 0, 1000},
                                         {1000, 999'001, 1},  // 0.999 ms left: 1, not 0
                                         {1000, 999'999, 1},
                                         {1000, 1'000'000, 0},
                                         {1000, 1'500'000, 0},  // overdue: at once
                                         {40, 1'500, 39}}) {
    EXPECT_EQ(ui::qt::TimerService::WaitMsFor(c.due_ms, c.now_us), c.wait_ms)
        << c.due_ms << " at " << c.now_us << " us";
  }
}

TEST_F(QtTimerServiceTest, ArmsForTheEarliestTickAndStopsWhenNoneIsLeft) {
  ui::Timer slow(app, "slow", 500);
  ui::Timer fast(app, "fast", 40);
  EXPECT_EQ(backend.service.ArmedWaitMs(), 40);
  fast.SetEnabled(false);
  EXPECT_EQ(backend.service.ArmedWaitMs(), 500);
  slow.SetEnabled(false);
  EXPECT_EQ(backend.service.ArmedWaitMs(), std::nullopt);
}

TEST_F(QtTimerServiceTest, ALateWakeFiresWithTheDueTimeAndTheNextTickKeepsToTheGrid) {
  ui::Timer timer(app, "tick", 40);
  std::vector<int64_t> fired_at;
  timer.OnTimer = [&] { fired_at.push_back(backend.NowMs()); };

  backend.now_us = 39'000;  // woken early: nothing fires, armed for the rest
  backend.service.FireDue();
  EXPECT_TRUE(fired_at.empty());
  EXPECT_EQ(backend.service.ArmedWaitMs(), 1);

  backend.now_us = 47'300;  // 7.3 ms late
  backend.service.FireDue();
  EXPECT_EQ(fired_at, std::vector<int64_t>{47});
  EXPECT_EQ(timer.due_ms(), 80) << "counted from the due time, not from 47";
  EXPECT_EQ(backend.service.ArmedWaitMs(), 33);  // 32.7 ms, rounded up
}

TEST_F(QtTimerServiceTest, AChainOfLateTicksDoesNotDrift) {
  ui::Timer timer(app, "tick", 33);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  // Every wake comes 0..9 ms after the tick it was armed for.
  for (int i = 1; i <= 3000; ++i) {
    backend.now_us = timer.due_ms() * 1000 + (i * 7919 % 10) * 1000;
    backend.service.FireDue();
  }
  EXPECT_EQ(ticks, 3000);
  EXPECT_EQ(timer.due_ms(), 3001 * 33) << "the 3001st tick is due on the grid";
}

TEST_F(QtTimerServiceTest, TicksDueMeanwhileWaitForTheNextPass) {
  ui::Timer first(app, "first", 10);
  ui::Timer second(app, "second", 20);
  std::vector<std::string> order;
  // A slow handler: the clock runs past the second tick while it works.
  first.OnTimer = [&] {
    order.push_back("first");
    backend.now_us = 25'000;
  };
  second.OnTimer = [&] { order.push_back("second"); };
  backend.now_us = 10'000;
  backend.service.FireDue();
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  EXPECT_EQ(backend.service.ArmedWaitMs(), 0) << "the second one is overdue: at once";
  backend.service.FireDue();
  // Both due at 20 by then: the second asked for it first.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first"}));
}

}  // namespace

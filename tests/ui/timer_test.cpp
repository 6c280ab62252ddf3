// Timer rules on the headless virtual clock.
#include "ui/timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/application.h"
#include "base/failure.h"
#include "ui/headless/headless_backend.h"

namespace {

// The timer starts disabled, so each test chooses when its countdown begins on the virtual clock.
// AdvanceBy runs the ticks that fall due on the way, and `ticks` holds the virtual time at which
// each one ran.
class TimerTest : public ::testing::Test {
 protected:
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  ui::Timer timer{app, "Timer1", 100, false};
  std::vector<int64_t> ticks;

  void SetUp() override {
    timer.OnTimer = [this] { ticks.push_back(backend.NowMs()); };
  }
};

TEST_F(TimerTest, EnabledTimerRepeatsOncePerInterval) {
  timer.SetEnabled(true);
  backend.AdvanceBy(350);
  EXPECT_EQ(ticks, (std::vector<int64_t>{100, 200, 300}));
}

TEST_F(TimerTest, DisabledTimerNeverTicksAndOnlyStoresItsInterval) {
  timer.SetInterval(30);
  backend.AdvanceBy(500);
  EXPECT_TRUE(ticks.empty());
  EXPECT_EQ(timer.interval(), 30u);
  EXPECT_EQ(backend.pending_timers(), 0u);
}

TEST_F(TimerTest, IntervalZeroNeverTicks) {
  timer.SetInterval(0);
  timer.SetEnabled(true);
  backend.AdvanceBy(10'000);
  EXPECT_TRUE(ticks.empty());
}

// Had either assignment restarted the countdown at 60, the tick would be due at 160 and nothing
// would have run by 100.
TEST_F(TimerTest, AssigningTheSameValueKeepsTheCountdown) {
  timer.SetEnabled(true);
  backend.AdvanceBy(60);
  timer.SetInterval(100);
  timer.SetEnabled(true);
  backend.AdvanceBy(40);
  EXPECT_EQ(ticks, (std::vector<int64_t>{100}));
}

TEST_F(TimerTest, NewIntervalStartsAFreshCountdownOfTheWholeInterval) {
  timer.SetEnabled(true);
  backend.AdvanceBy(60);
  timer.SetInterval(150);
  backend.AdvanceBy(400);
  // The new interval is set at 60, so ticks come at 60 + 150 = 210 and at 360. The next, at 510,
  // lies past the end at 460.
  EXPECT_EQ(ticks, (std::vector<int64_t>{210, 360}));
}

TEST_F(TimerTest, EnablingAgainLosesTheTimeAlreadyCounted) {
  timer.SetEnabled(true);
  backend.AdvanceBy(90);
  timer.SetEnabled(false);
  backend.AdvanceBy(1000);
  timer.SetEnabled(true);
  backend.AdvanceBy(150);
  // The 90 ms counted before the pause are dropped: enabled again at 90 + 1000 = 1090, the timer
  // is due a full 100 later.
  EXPECT_EQ(ticks, (std::vector<int64_t>{1190}));
}

TEST_F(TimerTest, IntervalSetInsideTheTickCountsFromTheTickDueTime) {
  // A handler that runs late (here: the clock moved on inside it) must not
  // push the next tick later; the cue-to-cue gaps would add up otherwise.
  std::vector<uint32_t> gaps{40, 70, 25};
  size_t next = 0;
  timer.OnTimer = [&] {
    ticks.push_back(backend.NowMs());
    backend.AdvanceBy(15);  // the handler itself takes a while
    if (next < gaps.size()) timer.SetInterval(gaps[next++]);
    else timer.SetEnabled(false);
  };
  timer.SetEnabled(true);
  backend.AdvanceBy(1000);
  // The first handler moves the clock to 115, yet the next tick is due at 100 + 40 = 140, then 140
  // + 70 = 210 and 210 + 25 = 235. That fourth tick finds no gap left and disables the timer.
  EXPECT_EQ(ticks, (std::vector<int64_t>{100, 140, 210, 235}));
}

TEST_F(TimerTest, RearmingWithTheSameIntervalInsideTheTickKeepsThePlainRepeat) {
  timer.OnTimer = [&] {
    ticks.push_back(backend.NowMs());
    timer.SetInterval(100);
  };
  timer.SetEnabled(true);
  backend.AdvanceBy(300);
  EXPECT_EQ(ticks, (std::vector<int64_t>{100, 200, 300}));
}

TEST_F(TimerTest, IntervalSetOutsideAnyTickCountsFromNow) {
  ui::Timer other{app, "Timer2", 1000, true};
  // It ticks once, at 1000. The interval of 50 counts from there, replacing the countdown of 5000,
  // and gives 1050 and 1100 before the clock stops at 1120.
  other.OnTimer = [&] { timer.SetInterval(50); };  // another timer's tick
  timer.SetEnabled(true);
  timer.SetInterval(5000);
  backend.AdvanceBy(1120);
  EXPECT_EQ(ticks, (std::vector<int64_t>{1050, 1100}));
}

TEST_F(TimerTest, DisablingInsideTheTickStopsTheRepeat) {
  timer.OnTimer = [&] {
    ticks.push_back(backend.NowMs());
    timer.SetEnabled(false);
  };
  timer.SetEnabled(true);
  backend.AdvanceBy(1000);
  EXPECT_EQ(ticks, (std::vector<int64_t>{100}));
}

TEST_F(TimerTest, AFailingTickIsReportedAndTheTimerGoesOn) {
  timer.OnTimer = [&] {
    ticks.push_back(backend.NowMs());
    throw base::Failure("Boom");
  };
  timer.SetEnabled(true);
  // The exception must not leave AdvanceBy: the tick at 100 fails, is reported in a message box,
  // and the one at 200 still runs.
  backend.AdvanceBy(250);
  EXPECT_EQ(ticks.size(), 2u);
  ASSERT_EQ(backend.message_boxes.size(), 2u);
  EXPECT_EQ(backend.message_boxes[0].text, "Boom.");
}

TEST_F(TimerTest, TimersTickWhileAFailureReportIsOpen) {
  ui::Timer other{app, "Timer3", 10, true};
  int other_ticks = 0;
  other.OnTimer = [&] { ++other_ticks; };
  // This runs while the report is open, so ticks counted here show that an open box does not hold
  // up the schedule: 100 ms at one per 10 ms makes 10.
  backend.while_message_box = [&](const ui::MessageBoxRequest&) { backend.AdvanceBy(100); };
  app.ReportFailure("Cannot open file x");
  EXPECT_EQ(other_ticks, 10);
}

}  // namespace

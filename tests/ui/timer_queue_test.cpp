// The schedule both backends keep: due order, then order of request; a new
// request replaces the timer's old one.
#include "ui/timer_queue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ui/application.h"
#include "ui/headless/headless_backend.h"
#include "ui/timer.h"

namespace {

class TimerQueueTest : public ::testing::Test {
 protected:
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  // Disabled, so they never schedule themselves; only their addresses count.
  ui::Timer a{app, "A", 1000, false};
  ui::Timer b{app, "B", 1000, false};
  ui::Timer c{app, "C", 1000, false};
  ui::Timer d{app, "D", 1000, false};
  ui::TimerQueue queue;

  using Taken = std::vector<std::pair<const ui::Timer*, int64_t>>;
  Taken TakeAllDue(int64_t now) {
    Taken taken;
    while (auto tick = queue.TakeDue(now)) taken.emplace_back(tick->timer, tick->due_ms);
    return taken;
  }
};

TEST_F(TimerQueueTest, DueTicksComeInDueOrderThenOrderOfRequest) {
  queue.Schedule(a, 5);
  queue.Schedule(b, 3);
  queue.Schedule(c, 5);
  queue.Schedule(d, 9);
  EXPECT_EQ(queue.EarliestDue(), 3);
  EXPECT_EQ(TakeAllDue(8), (Taken{{&b, 3}, {&a, 5}, {&c, 5}}));
  EXPECT_EQ(queue.size(), 1u);  // d is not due yet
  EXPECT_EQ(queue.EarliestDue(), 9);
}

TEST_F(TimerQueueTest, NewRequestReplacesTheOldOneAndCancelRemovesIt) {
  queue.Schedule(a, 5);
  queue.Schedule(a, 7);
  queue.Schedule(b, 6);
  queue.Cancel(b);
  queue.Cancel(c);  // never scheduled: nothing happens
  EXPECT_TRUE(TakeAllDue(6).empty());
  EXPECT_EQ(TakeAllDue(7), (Taken{{&a, 7}}));
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.EarliestDue(), std::nullopt);
}

TEST_F(TimerQueueTest, ARescheduledTimerGoesBehindOthersDueAtTheSameTime) {
  queue.Schedule(a, 4);
  queue.Schedule(b, 4);
  queue.Schedule(a, 4);
  EXPECT_EQ(TakeAllDue(4), (Taken{{&b, 4}, {&a, 4}}));
}

}  // namespace

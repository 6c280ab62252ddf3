// How often the overlay may put itself back on top.
#include "ui/raise_limiter.h"

#include <gtest/gtest.h>

namespace {

using ui::RaiseLimiter;

TEST(RaiseLimiterTest, ATugOfWarIsCutOffAndResumesOnceItCalmsDown) {
  RaiseLimiter limiter;
  // Another program raising itself every millisecond: the first ten go.
  for (int i = 0; i < RaiseLimiter::kMaxRaises; ++i) EXPECT_TRUE(limiter.Allow(i)) << i;
  EXPECT_FALSE(limiter.Allow(10));
  EXPECT_FALSE(limiter.Allow(999));
  // A second after the first raise, one more may go; the refusals did not count.
  EXPECT_TRUE(limiter.Allow(1000));
  EXPECT_FALSE(limiter.Allow(1000));
  EXPECT_TRUE(limiter.Allow(1001));
}

TEST(RaiseLimiterTest, OccasionalRaisesAreNeverRefused) {
  RaiseLimiter limiter;
  for (int64_t t = 0; t < 60'000; t += 150) EXPECT_TRUE(limiter.Allow(t)) << t;
}

}  // namespace

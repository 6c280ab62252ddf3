// How often the overlay may put itself back on top.
#include "ui/raise_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/application.h"
#include "ui/headless/headless_backend.h"
#include "ui/timer.h"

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

namespace {

// A stacking guard in miniature on the virtual clock: windows of another
// program cover the overlay; each check raises it if the limiter allows,
// and the check the limiter asks for runs on a one-shot timer.
class GuardOnVirtualClock {
 public:
  GuardOnVirtualClock() {
    retry_.OnTimer = [this] {
      retry_.SetEnabled(false);
      limiter_.CheckCame();
      Check();
    };
  }
  void Cover() {
    covered = true;
    Check();
  }
  void Check() {
    if (covered && limiter_.Allow(backend.NowMs())) {
      covered = false;
      ++raises;
    }
  }

  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  bool covered = false;
  int raises = 0;
  std::vector<int64_t> armed;

 private:
  ui::Timer retry_{app, "retry", 1, false};
  RaiseLimiter limiter_{[this](int64_t due_ms) {
    armed.push_back(due_ms);
    retry_.SetEnabled(false);
    retry_.SetInterval(static_cast<uint32_t>(std::max<int64_t>(1, due_ms - backend.NowMs())));
    retry_.SetEnabled(true);
  }};
};

// Fifteen windows that each live 20 ms use up the raises; then a full-screen
// window maps once and stays: no event comes after it, so only the check
// armed at the refusal puts the overlay back on top.
TEST(RaiseLimiterTest, ARefusedRaiseIsRetriedOnceTheNextOneIsAllowed) {
  GuardOnVirtualClock guard;
  for (int i = 0; i < 15; ++i) {
    guard.Cover();
    guard.backend.AdvanceBy(20);
  }
  EXPECT_EQ(guard.raises, RaiseLimiter::kMaxRaises);
  guard.Cover();  // the full-screen window, at 300 ms
  EXPECT_TRUE(guard.covered);
  ASSERT_EQ(guard.armed.size(), 1u) << "one check, however many refusals";
  EXPECT_EQ(guard.armed[0], 1000) << "when the first raise leaves the window";
  guard.backend.AdvanceBy(699);
  EXPECT_TRUE(guard.covered);
  guard.backend.AdvanceBy(1);
  EXPECT_FALSE(guard.covered) << "raised at 1000 ms";
  EXPECT_EQ(guard.raises, RaiseLimiter::kMaxRaises + 1);
  guard.backend.AdvanceBy(5000);
  EXPECT_EQ(guard.armed.size(), 1u) << "nothing more armed once it went";
  EXPECT_EQ(guard.backend.pending_timers(), 0u);
}

// Refused again at the armed moment (a tug of war that goes on): the next
// refusal arms the next check, so the overlay keeps its ten raises a second.
TEST(RaiseLimiterTest, ATugOfWarGetsAFreshCheckAfterEachArmedOne) {
  GuardOnVirtualClock guard;
  for (int64_t t = 0; t < 3000; ++t) {
    guard.Cover();
    guard.backend.AdvanceBy(1);
  }
  // Ten in each second, and the one the check armed for 3000 ms made.
  EXPECT_EQ(guard.raises, 3 * RaiseLimiter::kMaxRaises + 1);
  // Each check armed once the last one came, at the next allowed moment.
  ASSERT_FALSE(guard.armed.empty());
  EXPECT_EQ(guard.armed.front(), 1000);
  EXPECT_EQ(guard.armed.back(), 3000);
  EXPECT_TRUE(std::is_sorted(guard.armed.begin(), guard.armed.end()));
  EXPECT_EQ(std::adjacent_find(guard.armed.begin(), guard.armed.end()), guard.armed.end());
}

}  // namespace

/*
 * Checks the arithmetic that turns a system media session's values into what a player reports,
 * without any session or real clock: the time is passed in as an argument. A playback number first
 * becomes a PlayStatus, which decides whether the position runs on from the last update. Seeking
 * goes the opposite way, from microseconds in the film to 100-ns units on the session's axis. Jump
 * detection and player ids are checked on their own.
 */
#include "follow/media_session/session_timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace follow::media_session {
namespace {

constexpr int64_t kSecond = 10'000'000;  // in the session's 100-ns units
constexpr int64_t kUpdated = 133'000'000'000'000'000;  // a moment in 2022, as a FILETIME

// Only 4 counts as playing. An unknown number such as 42 becomes stopped, so a position never runs
// on because of a status nobody knows.
TEST(SessionStatus, EachPlaybackStatusAsThePlayersStatus) {
  EXPECT_EQ(StatusFromPlayback(0), PlayStatus::kStopped);  // Closed
  EXPECT_EQ(StatusFromPlayback(1), PlayStatus::kStopped);  // Opened
  EXPECT_EQ(StatusFromPlayback(2), PlayStatus::kPaused);   // Changing
  EXPECT_EQ(StatusFromPlayback(3), PlayStatus::kStopped);
  EXPECT_EQ(StatusFromPlayback(4), PlayStatus::kPlaying);
  EXPECT_EQ(StatusFromPlayback(5), PlayStatus::kPaused);
  EXPECT_EQ(StatusFromPlayback(42), PlayStatus::kStopped);
}

// The timeline's values are start, end, position and time of the last update, in 100-ns units;
// expected_us is in microseconds from the start.
struct PositionCase {
  const char* what;
  SessionTimeline timeline;
  PlayStatus status;
  double rate;
  int64_t now;
  int64_t expected_us;
};

TEST(SessionPosition, RunsOnFromTheLastUpdateOnlyWhilePlaying) {
  // The start is taken off, so 15 s on an axis from 5 s is 10 s into the film. A known end cuts
  // the result: 10 s plus 5 s of play stops at 11 s. An unusable rate or update time leaves the
  // position as told.
  const PositionCase cases[] = {
      {"playing: 10 s + 2 s", {0, 0, 10 * kSecond, kUpdated}, PlayStatus::kPlaying, 1.0,
       kUpdated + 2 * kSecond, 12'000'000},
      {"playing at 1.5", {0, 0, 10 * kSecond, kUpdated}, PlayStatus::kPlaying, 1.5,
       kUpdated + 2 * kSecond, 13'000'000},
      {"paused holds", {0, 0, 10 * kSecond, kUpdated}, PlayStatus::kPaused, 1.0,
       kUpdated + 2 * kSecond, 10'000'000},
      {"stopped holds", {0, 0, 10 * kSecond, kUpdated}, PlayStatus::kStopped, 1.0,
       kUpdated + 2 * kSecond, 10'000'000},
      {"from StartTime", {5 * kSecond, 0, 15 * kSecond, kUpdated}, PlayStatus::kPaused, 1.0,
       kUpdated, 10'000'000},
      {"never past a known end", {0, 11 * kSecond, 10 * kSecond, kUpdated}, PlayStatus::kPlaying,
       1.0, kUpdated + 5 * kSecond, 11'000'000},
      {"an end not after the start is unknown", {0, 0, 10 * kSecond, kUpdated},
       PlayStatus::kPlaying, 1.0, kUpdated + 5 * kSecond, 15'000'000},
      {"no update time: as told", {0, 0, 10 * kSecond, 0}, PlayStatus::kPlaying, 1.0,
       kUpdated, 10'000'000},
      {"a clock behind the update: as told", {0, 0, 10 * kSecond, kUpdated},
       PlayStatus::kPlaying, 1.0, kUpdated - kSecond, 10'000'000},
      {"no rate that runs backwards", {0, 0, 10 * kSecond, kUpdated}, PlayStatus::kPlaying, -1.0,
       kUpdated + kSecond, 10'000'000},
      {"nor one that is not a number", {0, 0, 10 * kSecond, kUpdated}, PlayStatus::kPlaying,
       std::numeric_limits<double>::quiet_NaN(), kUpdated + kSecond, 10'000'000},
      {"never before the start", {5 * kSecond, 0, 2 * kSecond, kUpdated}, PlayStatus::kPaused,
       1.0, kUpdated, 0},
      // Past 35 minutes a 32-bit count of microseconds wraps.
      {"three hours in", {0, 0, 3 * 3600 * kSecond, kUpdated}, PlayStatus::kPlaying, 1.0,
       kUpdated + kSecond, 10'801'000'000},
  };
  for (const PositionCase& c : cases) {
    EXPECT_EQ(PositionAtUs(c.timeline, c.status, c.rate, c.now), c.expected_us) << c.what;
  }
}

TEST(SessionPosition, ASeekGoesToTheSessionsOwnAxis) {
  // Microseconds times ten, plus the start: 1'000'000 becomes 1 s, and a start of 5 s makes it 6
  // s. A negative target goes to the start.
  EXPECT_EQ(SessionPositionFor({0, 0, 0, 0}, 2'500'000), 25'000'000);
  EXPECT_EQ(SessionPositionFor({5 * kSecond, 0, 0, 0}, 1'000'000), 6 * kSecond);
  EXPECT_EQ(SessionPositionFor({0, 0, 0, 0}, -5), 0);
}

// The limit itself is still no seek: 250'000 microseconds either way pass as drift, one more is a
// jump.
TEST(SessionSeek, AJumpOfMoreThanAQuarterSecondEitherWay) {
  EXPECT_FALSE(IsSeek(10'000'000, 10'000'000));
  EXPECT_FALSE(IsSeek(10'000'000, 10'250'000));
  EXPECT_FALSE(IsSeek(10'000'000, 9'750'000));
  EXPECT_TRUE(IsSeek(10'000'000, 10'250'001));
  EXPECT_TRUE(IsSeek(10'000'000, 9'749'999));
  EXPECT_TRUE(IsSeek(60'000'000, 0));
}

// The app id goes in unchanged, punctuation included, and the first session has no number, so its
// id stays the same when a second one appears.
TEST(SessionPlayerId, TheAppIdThenANumberForEachFurtherSessionOfIt) {
  EXPECT_EQ(PlayerIdFor("Microsoft.ZuneVideo_8wekyb3d8bbwe!Microsoft.ZuneVideo"),
            "media-session:Microsoft.ZuneVideo_8wekyb3d8bbwe!Microsoft.ZuneVideo");
  EXPECT_EQ(PlayerIdFor("chrome", 2), "media-session:chrome#2");
}

}  // namespace
}  // namespace follow::media_session

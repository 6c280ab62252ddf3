// The followed player's clock on a virtual clock: extrapolation between
// reports, re-alignment, jitter, pauses, rates, long films.
#include "follow/follow_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "playback/virtual_host.h"
#include "tests/follow/fake_source.h"

namespace follow {
namespace {

using testing::PositionReport;

// One step of a case: let `wait_ms` pass, then take `report` (unless
// `none`), then expect the clock's position.
struct Step {
  int64_t wait_ms;
  std::optional<PlayerReport> report;
  int64_t expect_ms;
};

PlayerReport Playing(int64_t position_ms) {
  PlayerReport report = PositionReport(position_ms);
  report.status = PlayStatus::kPlaying;
  return report;
}
PlayerReport Paused(std::optional<int64_t> position_ms = std::nullopt) {
  PlayerReport report = StatusReport(PlayStatus::kPaused);
  if (position_ms) report.position_us = *position_ms * 1000;
  return report;
}
PlayerReport Rate(double rate) {
  PlayerReport report;
  report.rate = rate;
  return report;
}

struct Case {
  std::string name;
  std::vector<Step> steps;
};

class FollowClockCases : public ::testing::TestWithParam<Case> {};

TEST_P(FollowClockCases, PositionAfterEachStep) {
  telvora::VirtualHost host;
  FollowClock clock(host);
  int index = 0;
  for (const Step& step : GetParam().steps) {
    host.AdvanceBy(step.wait_ms);
    if (step.report) clock.Take(*step.report);
    EXPECT_EQ(clock.PositionMs(), step.expect_ms) << "step " << index;
    ++index;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, FollowClockCases,
    ::testing::Values(
        Case{"RunsOnBetweenReports", {{0, Playing(10'000), 10'000}, {700, {}, 10'700}}},
        Case{"RunsAtThePlayersRate",
             {{0, Playing(0), 0}, {0, Rate(1.5), 0}, {1000, {}, 1500}, {0, Rate(0.5), 1500},
              {1000, {}, 2000}}},
        Case{"PauseHoldsAndAPositionCountingOnWhilePausedIsIgnored",
             {{0, Playing(5000), 5000}, {1000, Paused(), 6000}, {2000, PositionReport(8000), 6000},
              {1000, {}, 6000}}},
        Case{"APauseReportedWithItsPositionStandsThere",
             {{0, Playing(5000), 5000}, {1000, Paused(5980), 5980}, {5000, {}, 5980}}},
        Case{"ASeekWhilePausedMoves",
             {{0, Paused(1000), 1000}, {100, PositionReport(90'000, true), 90'000},
              {1000, {}, 90'000}}},
        Case{"ResumeRunsOnFromWhereItStood",
             {{0, Playing(0), 0}, {1000, Paused(), 1000}, {3000, StatusReport(PlayStatus::kPlaying), 1000},
              {500, {}, 1500}}},
        Case{"AJumpOfMoreThan250msRealignsBothWays",
             {{0, Playing(10'000), 10'000}, {100, PositionReport(70'100), 70'100},
              {100, PositionReport(40'200), 40'200}, {0, PositionReport(40'451), 40'451}}},
        Case{"ASeekSignalRealignsEvenForASmallGap",
             {{0, Playing(10'000), 10'000}, {100, PositionReport(9'990, true), 9'990}}},
        Case{"ASecondReportUnder50msBehindIsJitter",
             {{0, Playing(10'000), 10'000}, {250, PositionReport(10'210), 10'250}}},
        Case{"AReportAheadMovesTheClockOn",
             {{0, Playing(10'000), 10'000}, {250, PositionReport(10'300), 10'300},
              {250, {}, 10'550}}},
        // A player 3 % slower than our clock (an audio device that
        // underruns): from the third report on, followed at its own pace.
        Case{"APlayerRunningSlowIsFollowedAtItsPace",
             {{0, Playing(0), 0}, {1000, PositionReport(970), 1000}, {1000, PositionReport(1940), 1940},
              {1000, PositionReport(2910), 2910}, {500, {}, 3395}}},
        Case{"PositionsPastThreeHours",
             {{0, Playing(3 * 3'600'000 + 1), 10'800'001}, {60'000, {}, 10'860'001}}}),
    [](const ::testing::TestParamInfo<Case>& param_info) { return param_info.param.name; });

TEST(FollowClockTest, TheAlarmsHostTimeReachesThePositionAndNotSooner) {
  telvora::VirtualHost host;
  FollowClock clock(host);
  clock.Take(Playing(12'345));
  for (const double rate : {1.0, 1.5, 0.75, 2.0, 1.0427}) {
    clock.Take(Rate(rate));
    for (const int64_t ahead : {1, 7, 333, 60'001}) {
      const int64_t target = clock.PositionMs() + ahead;
      const std::optional<int64_t> at = clock.HostTimeAt(target);
      ASSERT_TRUE(at);
      const int64_t now = host.NowMs();
      host.AdvanceBy(*at - now - 1);
      EXPECT_LT(clock.PositionMs(), target) << rate << " " << ahead;
      host.AdvanceBy(1);
      EXPECT_GE(clock.PositionMs(), target) << rate << " " << ahead;
    }
  }
  clock.Take(Paused());
  EXPECT_FALSE(clock.HostTimeAt(clock.PositionMs() + 10));
}

TEST(FollowClockTest, MovedTellsWhenTheScheduleMustBeMadeAnew) {
  telvora::VirtualHost host;
  FollowClock clock(host);
  EXPECT_TRUE(clock.Take(Playing(0)));
  host.AdvanceBy(250);
  EXPECT_FALSE(clock.Take(PositionReport(230))) << "a late report changes nothing";
  EXPECT_TRUE(clock.Take(Rate(1.25)));
  EXPECT_TRUE(clock.Take(Paused()));
  EXPECT_FALSE(clock.Take(Paused())) << "the same status again";
  EXPECT_TRUE(clock.Take(PositionReport(5000, true)));
}

TEST(FollowClockTest, DuplicatedAndEarlySeekSignalsLandOnTheSamePosition) {
  telvora::VirtualHost host;
  FollowClock clock(host);
  // A Seeked before anything else is known, then the same Seeked twice.
  clock.Take(PositionReport(0, true));
  clock.Take(StatusReport(PlayStatus::kPlaying));
  host.AdvanceBy(200);
  clock.Take(PositionReport(60'000, true));
  clock.Take(PositionReport(60'000, true));
  host.AdvanceBy(100);
  EXPECT_EQ(clock.PositionMs(), 60'100);
}

TEST(FollowClockTest, SuspendedItIsOursUntilResumedThenTheNextPositionAligns) {
  telvora::VirtualHost host;
  FollowClock clock(host);
  clock.Take(Playing(1000));
  clock.Suspend();
  clock.Hold();
  host.AdvanceBy(500);
  EXPECT_FALSE(clock.Take(Playing(9000)));
  EXPECT_EQ(clock.PositionMs(), 1000);
  clock.MoveTo(3000);
  EXPECT_EQ(clock.PositionMs(), 3000);
  clock.Resume();
  clock.Take(Playing(9100));
  EXPECT_EQ(clock.PositionMs(), 9100);
}

// A player that steps its position about every 250 ms (and reads late
// between steps), read a little under four times a second at random.
// Reports a little late now and then (a busy player, the bus): the clock
// follows the line through them, not each one.
TEST(FollowClockTest, LateReportsNowAndThenMoveTheClockLittle) {
  telvora::VirtualHost host;
  FollowClock clock(host);
  const int64_t start = host.NowMs();
  clock.Take(Playing(0));
  int64_t worst = 0;
  for (int read = 1; read <= 80; ++read) {
    host.AdvanceBy(250);
    const int64_t truth = host.NowMs() - start;
    clock.Take(PositionReport(read % 3 == 0 ? truth - 40 : truth));
    if (read > 8) worst = std::max<int64_t>(worst, std::llabs(clock.PositionMs() - truth));
  }
  // A third of the reports 40 ms late pull the line back by about a third of
  // that, never by the 40 ms of one of them.
  EXPECT_LE(worst, 25);
}

TEST(FollowClockTest, AStepPublisherIsFollowedCloselyNotAtItsSteps) {
  telvora::VirtualHost host;
  FollowClock clock(host);
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> interval(250, 330);
  const int64_t start = host.NowMs();
  const auto published = [&] {
    const int64_t truth = host.NowMs() - start;
    return truth / 250 * 250;
  };
  clock.Take(Playing(published()));
  std::vector<int64_t> errors;
  for (int read = 0; read < 400; ++read) {
    host.AdvanceBy(interval(random));
    clock.Take(PositionReport(published()));
    if (read >= 20) errors.push_back(host.NowMs() - start - clock.PositionMs());
  }
  std::sort(errors.begin(), errors.end());
  EXPECT_GE(errors.front(), 0) << "never ahead of the film";
  // Mean-line following would lag by half a step (125 ms) on average; the
  // clock keeps well under that. It never runs at more than the told rate
  // here, so that a busy accurate player (read late now and then) is never
  // overtaken.
  EXPECT_LE(errors[errors.size() * 95 / 100], 80) << "p95 of the lag";
  EXPECT_TRUE(clock.stepped());
}

}  // namespace
}  // namespace follow

// The MPRIS source against our own fault player (tests/follow/mpris/
// fault_player.h): the faults real players out there have and no program
// here shows.
#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <memory>

#include "follow/mpris/mpris_source.h"
#include "tests/follow/mpris/bus_fixture.h"
#include "tests/follow/mpris/fault_player.h"
#include "tests/follow/mpris/source_recorder.h"

namespace telvora::testing {
namespace {

using follow::PlayerReport;
using follow::PlayStatus;
using namespace std::chrono_literals;

// Faults with this one set.
PlayerFaults With(bool PlayerFaults::*fault) {
  PlayerFaults faults;
  // The argument is a pointer to member, so With(&PlayerFaults::no_position) gives defaults with
  // no_position alone turned on.
  faults.*fault = true;
  return faults;
}

// 10,800,000,000 us, more than twice 2^32 (4,294,967,296), so a position cut to 32 bits anywhere
// on the way shows up as a wrong value.
constexpr int64_t kThreeHoursUs = 3LL * 3600 * 1'000'000;

// Sets one MprisSource and its recorder against at most one player named "faulty" on the test's
// own bus. The recorder's report list only grows, so tests note its size before an action and
// search from there, which keeps older reports from satisfying a wait.
class FaultPlayerTest : public PrivateBusTest {
 protected:
  // The source is up before any player exists, so each test sees a player appear on a running
  // source.
  void SetUp() override {
    PrivateBusTest::SetUp();
    source_ = std::make_unique<follow::MprisSource>(QString::fromStdString(bus_->address()));
    recorder_ = std::make_unique<SourceRecorder>(*source_);
  }
  // Taken down in the reverse order of use: the player while the bus still runs, the recorder
  // before the source it was built on, and the bus and folder last.
  void TearDown() override {
    player_.reset();
    recorder_.reset();
    source_.reset();
    PrivateBusTest::TearDown();
  }
  FaultPlayer& StartPlayer(PlayerFaults faults, int64_t start_us = 0) {
    // Call this once per test. The new player is built before the old one is released, so a second
    // call would find the name still taken and throw.
    player_ = std::make_unique<FaultPlayer>(bus_->address(), "faulty", faults, start_us);
    return *player_;
  }
  // Starts it, waits until it is listed and watched with a first report.
  FaultPlayer& Follow(PlayerFaults faults, int64_t start_us = 0) {
    StartPlayer(faults, start_us);
    EXPECT_TRUE(WaitUntil([&] { return recorder_->Player(player_->player_id()).has_value(); }));
    source_->Watch(player_->player_id());
    // Searching from index 0 is right here, as nothing was watched before and an early report must
    // not be missed.
    EXPECT_TRUE(recorder_->WaitForReport(0, [](const PlayerReport& r) { return r.status.has_value(); }));
    return *player_;
  }
  // Counts matches from an index on, each bool adding 0 or 1. It takes a plain function pointer,
  // so a predicate passed in cannot capture anything.
  size_t CountReports(size_t from, bool (*matches)(const PlayerReport&)) const {
    size_t count = 0;
    for (size_t i = from; i < recorder_->reports.size(); ++i) count += matches(recorder_->reports[i].report);
    return count;
  }
  static bool HasPosition(const PlayerReport& r) { return r.position_us.has_value(); }
  static bool IsSeeked(const PlayerReport& r) { return r.seeked; }

  std::unique_ptr<follow::MprisSource> source_;
  std::unique_ptr<SourceRecorder> recorder_;
  std::unique_ptr<FaultPlayer> player_;
};

TEST_F(FaultPlayerTest, NoPositionFollowsPlayAndPauseOnly) {
  FaultPlayer& player = Follow(With(&PlayerFaults::no_position));
  // Listed as one from the start.
  EXPECT_FALSE(recorder_->Player(player.player_id())->publishes_position)
      << "a player without Position was not told as one";
  // Taken before the change, because the report may come at any time after it.
  const size_t from = recorder_->reports.size();
  player.SetStatus(PlayStatus::kPaused);
  ASSERT_TRUE(recorder_->WaitForReport(from, [](const PlayerReport& r) { return r.status == PlayStatus::kPaused; }));
  player.SetStatus(PlayStatus::kPlaying);
  ASSERT_TRUE(recorder_->WaitForReport(from, [](const PlayerReport& r) { return r.status == PlayStatus::kPlaying; }));
  RunFor(600ms);
  // Counted from 0, so that the whole run is covered, not just the part after the pause.
  EXPECT_EQ(CountReports(0, HasPosition), 0u);
  // Asked once, when it was found, and never again.
  EXPECT_EQ(player.position_reads(), 1) << "it was asked again for a Position it does not have";
  EXPECT_EQ(recorder_->Player(player.player_id())->status, PlayStatus::kPlaying);
}

TEST_F(FaultPlayerTest, APositionLeftOutOfGetAllIsReadWithGet) {
  FaultPlayer& player = Follow(With(&PlayerFaults::position_only_by_get), 20'000'000);
  EXPECT_TRUE(recorder_->Player(player.player_id())->publishes_position);
  const auto first = recorder_->WaitForReport(0, HasPosition);
  ASSERT_TRUE(first);
  // The player goes on playing from 20 s while the report travels, so the value is allowed half a
  // second either way.
  EXPECT_NEAR(static_cast<double>(*recorder_->reports[*first].report.position_us), 20e6, 500'000.0);
}

TEST_F(FaultPlayerTest, APauseIsToldWhileThePositionCountsOn) {
  FaultPlayer& player = Follow(With(&PlayerFaults::counts_while_paused), 60'000'000);
  ASSERT_TRUE(recorder_->WaitForReport(0, HasPosition));
  const size_t from = recorder_->reports.size();
  player.SetStatus(PlayStatus::kPaused);
  const auto paused = recorder_->WaitForReport(from, [](const PlayerReport& r) { return r.status == PlayStatus::kPaused; });
  ASSERT_TRUE(paused);
  // In the pause the source does not keep asking: the counting position is
  // never told as if the film moved.
  RunFor(400ms);
  // The 400 ms before this let a read already under way when the pause came finish. After that,
  // both counts must stand still.
  const int reads = player.position_reads();
  const size_t in_pause = recorder_->reports.size();
  RunFor(800ms);
  EXPECT_EQ(player.position_reads(), reads);
  EXPECT_EQ(recorder_->reports.size(), in_pause);
  for (size_t i = *paused; i < recorder_->reports.size(); ++i) {
    // This also fails for a report without a status, since an empty optional is not equal to
    // kPaused.
    EXPECT_EQ(recorder_->reports[i].report.status, PlayStatus::kPaused);
  }
}

TEST_F(FaultPlayerTest, ADoubledSeekedIsToldOnce) {
  FaultPlayer& player = Follow(With(&PlayerFaults::seeked_twice), 10'000'000);
  const size_t from = recorder_->reports.size();
  player.SeekTo(600'000'000);
  ASSERT_TRUE(recorder_->WaitForReport(from, IsSeeked));
  // Gives the second signal time to arrive. Counting right after the first would pass even if both
  // were told.
  RunFor(500ms);
  EXPECT_EQ(CountReports(from, IsSeeked), 1u);
  // A later seek to elsewhere is told again.
  const size_t second = recorder_->reports.size();
  player.SeekTo(30'000'000);
  const auto told = recorder_->WaitForReport(second, IsSeeked);
  ASSERT_TRUE(told);
  // Exact, without a tolerance: the Seeked signal carries the target itself, not a position that
  // has run on since.
  EXPECT_EQ(recorder_->reports[*told].report.position_us, 30'000'000);
}

TEST_F(FaultPlayerTest, WatchingTellsFromTheEventLoopNotFromTheCall) {
  FaultPlayer& player = StartPlayer({}, 1'000'000);
  ASSERT_TRUE(WaitUntil([&] { return recorder_->Player(player.player_id()).has_value(); }));
  // Lets changes from the player's appearance settle, so the count taken next is a stable base.
  RunFor(100ms);
  const int changed = recorder_->players_changed;
  source_->Watch(player.player_id());
  // Checked with no event loop run since Watch, so a report made inside the call would already be
  // in the list.
  EXPECT_TRUE(recorder_->reports.empty());
  EXPECT_EQ(recorder_->players_changed, changed);
  const auto first = recorder_->WaitForReport(0, [](const PlayerReport& r) { return r.status.has_value(); });
  ASSERT_TRUE(first);
  EXPECT_EQ(recorder_->reports[*first].id, player.player_id());
  EXPECT_EQ(recorder_->reports[*first].report.status, PlayStatus::kPlaying);
  // Watching none: the reads stop.
  source_->Watch(std::nullopt);
  // Time for a read already sent to be answered before the counts are compared.
  RunFor(300ms);
  const int reads = player.position_reads();
  const size_t told = recorder_->reports.size();
  RunFor(600ms);
  EXPECT_EQ(player.position_reads(), reads);
  EXPECT_EQ(recorder_->reports.size(), told);
}

TEST_F(FaultPlayerTest, ASeekedAtStartDoesNotHideWhereItIs) {
  // Watched before it appears, so nothing it sends is missed.
  source_->Watch("mpris:org.mpris.MediaPlayer2.faulty");
  FaultPlayer& player = StartPlayer(With(&PlayerFaults::seeked_at_start), 600'000'000);
  const auto first = recorder_->WaitForReport(0, HasPosition);
  ASSERT_TRUE(first);
  EXPECT_NEAR(static_cast<double>(*recorder_->reports[*first].report.position_us), 600e6, 500'000.0);
  RunFor(300ms);
  for (const auto& told : recorder_->reports) {
    // A report without a position counts as 600 s and passes. One that repeats the Seeked, at 0,
    // fails, as would anything up to 500 s.
    ASSERT_TRUE(told.report.position_us.value_or(600'000'000) > 500'000'000)
        << "the Seeked to 0 at start was told";
  }
  // The position must have been asked for with at least one Get.
  EXPECT_EQ(player.position_reads() > 0, true);
}

TEST_F(FaultPlayerTest, HoursInThePositionIsExact) {
  FaultPlayer& player = Follow({}, kThreeHoursUs);
  const auto first = recorder_->WaitForReport(0, HasPosition);
  ASSERT_TRUE(first);
  EXPECT_NEAR(static_cast<double>(*recorder_->reports[*first].report.position_us),
              static_cast<double>(kThreeHoursUs), 500'000.0);
  // Past 2^32 us both ways: the seek command and the Seeked told back.
  const size_t from = recorder_->reports.size();
  // The target is 11,100,000,000 us. Cut to 32 bits it would be 2,510,065,408, about 42 minutes
  // instead of 3 h 5 min, and the exact comparison below would fail.
  ASSERT_TRUE(source_->SetPosition(player.player_id(), kThreeHoursUs + 300'000'000));
  const auto seeked = recorder_->WaitForReport(from, IsSeeked);
  ASSERT_TRUE(seeked);
  EXPECT_EQ(recorder_->reports[*seeked].report.position_us, kThreeHoursUs + 300'000'000);
  EXPECT_EQ(player.last_command(), QStringLiteral("SetPosition"));
}

TEST_F(FaultPlayerTest, TransportGoesToThePlayerThatCan) {
  FaultPlayer& player = Follow({});
  const std::string id = player.player_id();
  // One transport call: how to send it and the D-Bus method the player should then have seen last.
  // The order matters: stop comes after play, and the seek leaves the status alone, so the player
  // ends up stopped.
  struct Case {
    const char* name;
    std::function<bool()> send;
    const char* method;
  };
  const Case cases[] = {
      {"pause", [&] { return source_->Pause(id); }, "Pause"},
      {"play", [&] { return source_->Play(id); }, "Play"},
      {"stop", [&] { return source_->Stop(id); }, "Stop"},
      {"seek", [&] { return source_->SetPosition(id, 42'000'000); }, "SetPosition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t told = recorder_->reports.size();
    const int changed = recorder_->players_changed;
    ASSERT_TRUE(c.send());
    // Nothing is told from inside the call.
    EXPECT_EQ(recorder_->reports.size(), told);
    EXPECT_EQ(recorder_->players_changed, changed);
    // The call crosses the bus, so its arrival is waited for.
    EXPECT_TRUE(WaitUntil([&] { return player.last_command() == QLatin1String(c.method); }, 3s));
  }
  EXPECT_TRUE(WaitUntil([&] { return recorder_->Player(id)->status == PlayStatus::kStopped; }, 3s));
}

TEST_F(FaultPlayerTest, APlayerThatTakesNoCommandsIsSentNone) {
  FaultPlayer& player = Follow(With(&PlayerFaults::no_control));
  const std::string id = player.player_id();
  // The player still says CanPlay, CanPause and CanSeek are true, so CanControl alone has to rule
  // all of them out.
  EXPECT_FALSE(recorder_->Player(id)->can_play_pause);
  EXPECT_FALSE(recorder_->Player(id)->can_seek);
  EXPECT_FALSE(source_->Play(id));
  EXPECT_FALSE(source_->Pause(id));
  EXPECT_FALSE(source_->Stop(id));
  EXPECT_FALSE(source_->SetPosition(id, 1'000'000));
  // Room for a call sent by mistake to arrive. The player would record and obey it, so an empty
  // last_command() means none came.
  RunFor(200ms);
  EXPECT_TRUE(player.last_command().isEmpty());
}

TEST_F(FaultPlayerTest, OneProgramWithTwoNamesIsOnePlayer) {
  FaultPlayer& player = StartPlayer({});
  // The second name sits on the same connection, while player_id() goes on giving the first one.
  player.AlsoTakeName("faulty.instance4242");
  ASSERT_TRUE(WaitUntil([&] { return recorder_->Player(player.player_id()).has_value(); }));
  RunFor(300ms);
  ASSERT_EQ(source_->Players().size(), 1u);
  EXPECT_EQ(source_->Players()[0].name, "Fault Player");
  // Destroying the player closes its connection and frees both names, so the entry must go even
  // though only one name is given up explicitly.
  player_.reset();
  EXPECT_TRUE(WaitUntil([&] { return source_->Players().empty(); })) << "it did not vanish";
}

TEST_F(FaultPlayerTest, TwoConnectionsOfOneProgramAreOnePlayerWhenTheyAreTheSame) {
  // As VLC: "vlc" and "vlc.instance<pid>" from two connections of one process.
  FaultPlayer main_name(bus_->address(), "twin", {}, 0, "Twin");
  // Each FaultPlayer has a connection of its own, so these two are separate on the bus and share
  // only the process and the Identity "Twin".
  FaultPlayer instance_name(bus_->address(), "twin.instance77", {}, 0, "Twin");
  // Another player of the same process with an Identity of its own stays apart.
  FaultPlayer other(bus_->address(), "other", {}, 0, "Other");
  ASSERT_TRUE(WaitUntil([&] { return source_->Players().size() == 2; }));
  // A count of two can also be passed through on the way, say by both twins before they are
  // joined, so the list is checked again once things have settled.
  RunFor(300ms);
  const auto players = source_->Players();
  ASSERT_EQ(players.size(), 2u);
  // "other" is expected first although it was started last.
  EXPECT_EQ(players[0].id, "mpris:org.mpris.MediaPlayer2.other");
  EXPECT_EQ(players[1].id, "mpris:org.mpris.MediaPlayer2.twin");
}

TEST_F(FaultPlayerTest, SeekingGoesToTheTrackThatPlaysNow) {
  FaultPlayer& player = Follow({}, 90'000'000);
  player.NextTrack();
  // Told by its Metadata: the next SetPosition names the new track, which
  // the player checks (a wrong one is ignored, as MPRIS has it).
  RunFor(200ms);
  const size_t from = recorder_->reports.size();
  // A call that still named track 1 would be accepted and answered but ignored by the player, with
  // no Seeked, so the wait below is what catches it.
  ASSERT_TRUE(source_->SetPosition(player.player_id(), 12'000'000));
  const auto seeked = recorder_->WaitForReport(from, IsSeeked, 3s);
  ASSERT_TRUE(seeked) << "the seek named the old track";
  EXPECT_EQ(recorder_->reports[*seeked].report.position_us, 12'000'000);
}

TEST_F(FaultPlayerTest, ChangesToldWithoutTheirValuesAreReadBack) {
  FaultPlayer& player = Follow(With(&PlayerFaults::changes_without_values));
  const size_t from = recorder_->reports.size();
  // The signal only names PlaybackStatus as invalidated, so the new status can reach the report
  // only if the source reads it back.
  player.SetStatus(PlayStatus::kPaused);
  ASSERT_TRUE(recorder_->WaitForReport(from, [](const PlayerReport& r) { return r.status == PlayStatus::kPaused; }));
  player.SetRate(2.0);
  ASSERT_TRUE(recorder_->WaitForReport(from, [](const PlayerReport& r) { return r.rate == 2.0; }));
  // The same for Metadata: unless it is read again, the source keeps the old track id and the seek
  // below has no effect.
  player.NextTrack();
  RunFor(200ms);
  const size_t seek_from = recorder_->reports.size();
  ASSERT_TRUE(source_->SetPosition(player.player_id(), 5'000'000));
  EXPECT_TRUE(recorder_->WaitForReport(seek_from, IsSeeked, 3s)) << "the new track was not read back";
}

TEST_F(FaultPlayerTest, StatusAndRateChangesAreToldAtOnce) {
  FaultPlayer& player = Follow({});
  const size_t from = recorder_->reports.size();
  player.SetRate(0.5);
  const auto rate = recorder_->WaitForReport(from, [](const PlayerReport& r) { return r.rate == 0.5; });
  ASSERT_TRUE(rate);
  // Taken after the rate report, so the later increase belongs to what follows it.
  const int changed = recorder_->players_changed;
  player.SetStatus(PlayStatus::kStopped);
  ASSERT_TRUE(recorder_->WaitForReport(from, [](const PlayerReport& r) { return r.status == PlayStatus::kStopped; }));
  // The report and the change to the player list are separate notices, so the second is waited for
  // as well.
  EXPECT_TRUE(WaitUntil([&] { return recorder_->players_changed > changed; }));
  EXPECT_EQ(recorder_->Player(player.player_id())->status, PlayStatus::kStopped);
}

}  // namespace
}  // namespace telvora::testing

// The MPRIS source against a real mpv (Debian's, with mpv-mpris) on a
// private session bus; mpv's own time-pos over its IPC is the truth.
#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <memory>

#include "follow/mpris/mpris_source.h"
#include "tests/follow/mpris/bus_fixture.h"
#include "tests/follow/mpris/source_recorder.h"

namespace telvora::testing {
namespace {

using follow::PlayerReport;
using follow::PlayStatus;
using namespace std::chrono_literals;

constexpr const char* kMpvId = "mpris:org.mpris.MediaPlayer2.mpv";

// Each test gets its own bus, mpv, source and recorder. The recorder holds a reference to the
// source and hangs its callbacks on it, so the source must outlive it.
class MpvTest : public PrivateBusTest {
 protected:
  void SetUp() override {
    PrivateBusTest::SetUp();
    // mpv is started before the source exists, and only the wait below settles that it was found.
    // If that wait fails, the fatal assertion keeps the test's body from running, while TearDown
    // still does.
    mpv_ = std::make_unique<MpvPeer>(
        MpvOptions(bus_->address(), Tone(), folder_));
    source_ = std::make_unique<follow::MprisSource>(QString::fromStdString(bus_->address()));
    recorder_ = std::make_unique<SourceRecorder>(*source_);
    ASSERT_TRUE(WaitUntil([&] { return recorder_->Player(kMpvId).has_value(); }))
        << "mpv never appeared on the bus";
  }
  void TearDown() override {
    // The recorder goes first because its destructor clears the callbacks on the source, which
    // must still exist then. mpv and the source go before the base class takes its own part down.
    recorder_.reset();
    source_.reset();
    mpv_.reset();
    PrivateBusTest::TearDown();
  }
  // Watches mpv and waits for its first position.
  void WatchMpv() {
    // Reports come only for what is watched here on. The search starts at index 0, so a position
    // recorded earlier satisfies it at once.
    source_->Watch(kMpvId);
    ASSERT_TRUE(recorder_->WaitForReport(0, [](const PlayerReport& r) { return r.position_us.has_value(); }));
  }
  // Static, so the lambdas without captures that are passed to WaitForReport can call it without
  // `this`.
  static bool HasStatus(const PlayerReport& report, PlayStatus status) {
    return report.status == status;
  }

  std::unique_ptr<MpvPeer> mpv_;
  std::unique_ptr<follow::MprisSource> source_;
  std::unique_ptr<SourceRecorder> recorder_;
};

TEST_F(MpvTest, IsFoundWithItsIdentityAndAbilities) {
  const auto player = recorder_->Player(kMpvId);
  ASSERT_TRUE(player);
  EXPECT_EQ(player->name, "mpv");
  EXPECT_EQ(player->status, PlayStatus::kPlaying);
  EXPECT_TRUE(player->publishes_position);
  EXPECT_TRUE(player->can_play_pause);
  EXPECT_TRUE(player->can_seek);
  EXPECT_TRUE(WaitUntil([&] { return recorder_->players_changed >= 1; }));
  EXPECT_TRUE(recorder_->notices.empty());
}

TEST_F(MpvTest, StatusFollowsPauseAndResume) {
  WatchMpv();
  // Counted before the command is sent, so that a report from before the pause cannot satisfy the
  // wait, and one that comes quickly is not missed.
  size_t from = recorder_->reports.size();
  mpv_->SetPause(true);
  ASSERT_TRUE(recorder_->WaitForReport(from, [](const PlayerReport& r) { return HasStatus(r, PlayStatus::kPaused); }));
  EXPECT_EQ(recorder_->Player(kMpvId)->status, PlayStatus::kPaused);
  // Held: the position told in the pause is where mpv holds.
  const int64_t held = mpv_->TimePosUs();
  // The last report is looked up anew on each pass, since more may arrive while the loop runs.
  // Reports without a position do not count, and the position must come within 50 ms of mpv's
  // within three seconds.
  ASSERT_TRUE(WaitUntil([&] {
    const auto& last = recorder_->reports.back().report;
    return last.position_us && std::llabs(*last.position_us - held) < 50'000;
  }, 3s));

  from = recorder_->reports.size();
  mpv_->SetPause(false);
  ASSERT_TRUE(recorder_->WaitForReport(from, [](const PlayerReport& r) { return HasStatus(r, PlayStatus::kPlaying); }));
  EXPECT_EQ(recorder_->Player(kMpvId)->status, PlayStatus::kPlaying);
}

TEST_F(MpvTest, PositionsTrackTimePosAtMostFourTimesASecond) {
  WatchMpv();
  const size_t from = recorder_->reports.size();
  const auto start = std::chrono::steady_clock::now();
  int compared = 0;
  while (compared < 8) {
    // Taken anew in each round, so every comparison uses a report that came after the round began,
    // not one already compared.
    const size_t seen = recorder_->reports.size();
    ASSERT_TRUE(recorder_->WaitForReport(seen, [](const PlayerReport& r) { return r.position_us.has_value(); }, 2s));
    // mpv's own position right after the report came: apart by no more
    // than one of its time-pos steps (about 35 ms) and the IPC's way.
    const int64_t reported = *recorder_->reports.back().report.position_us;
    const int64_t truth = mpv_->TimePosUs();
    EXPECT_NEAR(static_cast<double>(reported), static_cast<double>(truth), 80'000.0);
    ++compared;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto reads = static_cast<double>(recorder_->reports.size() - from);
  // The extra one allows for a report right at the start of the span: over 2 s the limit is 4 * 2
  // + 1 = 9. All reports count here, with or without a position.
  EXPECT_LE(reads, 4.0 * seconds + 1.0) << reads << " reports in " << seconds << " s";
}

TEST_F(MpvTest, SeekIsToldAsSeekedEvenPastThirtyFiveMinutes) {
  WatchMpv();
  // 2400 s is 2,400,000,000 us, above the 2,147,483,647 a signed 32-bit number holds, so a cut-off
  // value would show. The last target goes backwards.
  for (const double target : {600.0, 2400.0, 30.0}) {
    const size_t from = recorder_->reports.size();
    mpv_->Seek(target);
    const auto seeked = recorder_->WaitForReport(from, [](const PlayerReport& r) { return r.seeked; });
    ASSERT_TRUE(seeked) << "no Seeked after a seek to " << target;
    ASSERT_TRUE(recorder_->reports[*seeked].report.position_us);
    // mpv plays on after the seek, so the position may already be a little past the target; 0.3 s
    // leaves room for that.
    EXPECT_NEAR(static_cast<double>(*recorder_->reports[*seeked].report.position_us), target * 1e6, 300'000.0);
  }
}

TEST_F(MpvTest, RateFollowsSpeed) {
  WatchMpv();
  const size_t from = recorder_->reports.size();
  mpv_->SetSpeed(1.5);
  // The exact comparison works because 1.5 has an exact binary form.
  const auto told = recorder_->WaitForReport(from, [](const PlayerReport& r) { return r.rate && *r.rate == 1.5; });
  ASSERT_TRUE(told) << "no rate 1.5 after speed 1.5";
  // And the positions run at that rate.
  const auto first = recorder_->WaitForReport(*told + 1, [](const PlayerReport& r) { return r.position_us.has_value(); });
  ASSERT_TRUE(first);
  // Starting four reports further on stretches the measured span, so that small delays in delivery
  // weigh less in the ratio.
  const auto later = recorder_->WaitForReport(*first + 4, [](const PlayerReport& r) { return r.position_us.has_value(); });
  ASSERT_TRUE(later);
  // These references point into the recorder's vector, which may move its elements when a report
  // is added. They are taken after the last wait, and the event loop does not run while they are
  // used.
  const auto& a = recorder_->reports[*first];
  const auto& b = recorder_->reports[*later];
  const double film = static_cast<double>(*b.report.position_us - *a.report.position_us);
  const double wall = std::chrono::duration<double, std::micro>(b.at - a.at).count();
  // Both spans are in microseconds, so the ratio is the rate itself: 1,500,000 of film over
  // 1,000,000 of wall time gives 1.5.
  EXPECT_NEAR(film / wall, 1.5, 0.1);
}

TEST_F(MpvTest, TransportFromTheSourceCommandsMpv) {
  WatchMpv();
  // A true result is not taken as proof that mpv acted, so the effect is then awaited over mpv's
  // own IPC.
  ASSERT_TRUE(source_->Pause(kMpvId));
  ASSERT_TRUE(WaitUntil([&] { return mpv_->Paused(); }, 5s)) << "Pause did not pause mpv";
  ASSERT_TRUE(recorder_->WaitForReport(0, [](const PlayerReport& r) { return HasStatus(r, PlayStatus::kPaused); }));

  ASSERT_TRUE(source_->Play(kMpvId));
  ASSERT_TRUE(WaitUntil([&] { return !mpv_->Paused(); }, 5s)) << "Play did not resume mpv";

  const size_t from = recorder_->reports.size();
  ASSERT_TRUE(source_->SetPosition(kMpvId, 2'500'000'000));  // past 35 minutes
  // Playback has been resumed, so mpv moves on while this polls; 2 s of slack covers that and is
  // far less than the jump itself.
  ASSERT_TRUE(WaitUntil([&] { return std::llabs(mpv_->TimePosUs() - 2'500'000'000) < 2'000'000; }, 5s))
      << "SetPosition did not move mpv";
  EXPECT_TRUE(recorder_->WaitForReport(from, [](const PlayerReport& r) { return r.seeked; }));

  // An id that names no present player and a negative position are both refused with false.
  EXPECT_FALSE(source_->Pause("mpris:org.mpris.MediaPlayer2.none"));
  EXPECT_FALSE(source_->SetPosition(kMpvId, -1));
}

TEST_F(MpvTest, QuittingVanishesAndStartingAgainIsFoundAgain) {
  WatchMpv();
  mpv_->Quit();
  ASSERT_TRUE(WaitUntil([&] { return !recorder_->Player(kMpvId); })) << "mpv did not vanish";
  EXPECT_FALSE(source_->Play(kMpvId));

  // Counted after mpv vanished, so that positions from its first run cannot pass for those of the
  // second.
  const size_t from = recorder_->reports.size();
  mpv_->Start();
  ASSERT_TRUE(WaitUntil([&] { return recorder_->Player(kMpvId).has_value(); })) << "mpv was not found again";
  // Still watched: it is followed again without a new Watch.
  const auto told = recorder_->WaitForReport(from, [](const PlayerReport& r) { return r.position_us.has_value(); });
  ASSERT_TRUE(told);
  EXPECT_EQ(recorder_->reports[*told].id, kMpvId);
  EXPECT_LT(*recorder_->reports[*told].report.position_us, 5'000'000);  // a new start
}

}  // namespace
}  // namespace telvora::testing

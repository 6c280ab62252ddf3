// The MPRIS source against a real VLC (Debian's vlc-bin) on a private
// session bus. VLC refuses to run as root: as root the test runs it as an
// unprivileged user (tools/mpris-test.sh makes one).
#include <gtest/gtest.h>

#include <QString>

#include <memory>

#include "follow/mpris/mpris_source.h"
#include "tests/follow/mpris/bus_fixture.h"
#include "tests/follow/mpris/source_recorder.h"

namespace telvora::testing {
namespace {

using follow::PlayerReport;
using follow::PlayStatus;
using namespace std::chrono_literals;

TEST_F(PrivateBusTest, VlcIsFollowedInItsQuarterSecondSteps) {
  const auto user = VlcUser();
  if (!user) GTEST_SKIP() << "no unprivileged user for VLC (tools/mpris-test.sh makes one)";
  follow::MprisSource source(QString::fromStdString(bus_->address()));
  SourceRecorder recorder(source);
  VlcPeer vlc(VlcOptions(bus_->address(), Tone(), folder_, *user));

  // VLC owns two names; it is one player.
  ASSERT_TRUE(WaitUntil([&] { return recorder.PlayerNamed("VLC media player").has_value(); }, 15s))
      << "VLC never appeared on the bus";
  RunFor(300ms);
  ASSERT_EQ(source.Players().size(), 1u);
  const auto player = source.Players()[0];
  EXPECT_EQ(player.id, "mpris:org.mpris.MediaPlayer2.vlc");
  EXPECT_TRUE(player.publishes_position);
  EXPECT_TRUE(player.can_play_pause);
  ASSERT_TRUE(WaitUntil([&] { return recorder.Player(player.id)->status == PlayStatus::kPlaying; }, 10s));

  source.Watch(player.id);
  // Positions run with the wall clock, within VLC's steps of about 250 ms.
  std::vector<TimedReport> positions;
  ASSERT_TRUE(WaitUntil([&] {
    positions.clear();
    for (const auto& told : recorder.reports) {
      if (told.report.position_us) positions.push_back(told);
    }
    return positions.size() >= 9;
  }, 10s));
  for (size_t i = 1; i < positions.size(); ++i) {
    EXPECT_GE(*positions[i].report.position_us, *positions[i - 1].report.position_us) << "went back";
  }
  const double film = static_cast<double>(*positions.back().report.position_us - *positions[1].report.position_us);
  const double wall = std::chrono::duration<double, std::micro>(positions.back().at - positions[1].at).count();
  EXPECT_NEAR(film, wall, 400'000.0);

  const size_t from = recorder.reports.size();
  ASSERT_TRUE(source.Pause(player.id));
  EXPECT_TRUE(recorder.WaitForReport(from, [](const PlayerReport& r) { return r.status == PlayStatus::kPaused; }));
  vlc.Stop();
  EXPECT_TRUE(WaitUntil([&] { return source.Players().empty(); })) << "VLC did not vanish";
}

}  // namespace
}  // namespace telvora::testing

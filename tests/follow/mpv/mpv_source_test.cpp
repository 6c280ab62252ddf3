// The mpv source on a virtual clock, against an mpv the test plays: the
// connection's states, what is listed and reported, the commands sent.
#include "follow/mpv/mpv_source.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/follow/mpv/fake_ipc_link.h"

namespace follow::testing {
namespace {

constexpr char kPath[] = "/tmp/mpv.sock";
constexpr char kId[] = "mpv:/tmp/mpv.sock";
// The fake link's clock counts in microseconds, so 250 * kMs is 250 ms.
constexpr int64_t kMs = 1000;

// std::to_string writes six decimals, which is microsecond precision: 10 becomes 10.000000.
std::string TimePos(double seconds) {
  return R"({"event":"property-change","id":1,"name":"time-pos","data":)" +
         std::to_string(seconds) + "}\n";
}
// Leaves out the id, since the property is recognised by its name.
std::string Flag(const char* name, bool value) {
  return std::string(R"({"event":"property-change","name":")") + name + R"(","data":)" +
         (value ? "true" : "false") + "}\n";
}
std::string Speed(double speed) {
  return R"({"event":"property-change","id":3,"name":"speed","data":)" + std::to_string(speed) +
         "}\n";
}
std::string EventLine(const char* name) {
  return std::string(R"({"event":")") + name + "\"}\n";
}

// The source runs against a fake link that holds the clock, the alarm and the connection. Nothing
// happens between calls: time passes through Advance and data arrives through Receive, so counts
// and positions can be compared exactly.
class MpvSourceTest : public ::testing::Test {
 protected:
  MpvSourceTest() {
    auto fake = std::make_unique<FakeIpcLink>();
    // Taken before the move: the source owns the link from then on, and the pointer is good for as
    // long as the source lives.
    link = fake.get();
    source = std::make_unique<MpvSource>(kPath, std::move(fake));
    // The handlers are set after construction, so anything the source told from inside its
    // constructor would be lost.
    source->OnPlayersChanged = [this] { ++players_changed; };
    source->OnReport = [this](const std::string& id, const PlayerReport& report) {
      EXPECT_EQ(id, kId);
      reports.push_back(report);
    };
    source->OnNotice = [this](const std::string& text) { notices.push_back(text); };
  }

  // mpv listening, playing at `seconds`; the source connected and told.
  void Connect(double seconds = 10, bool paused = false) {
    link->listening = true;
    link->Advance(0);
    // After a failed attempt the next one is not due at once, so a whole retry interval may have
    // to pass.
    if (!link->open) link->Advance(MpvSource::kRetryUs);
    ASSERT_TRUE(link->open);
    // All four observed properties arrive in one chunk. The player is not listed before the last
    // of them is known.
    link->Receive(TimePos(seconds) + Flag("pause", paused) + Speed(1) + Flag("idle-active", false));
  }
  // Watch itself reports nothing; Advance(0) lets the loop send the first report. After Connect
  // and Follow a test therefore starts with one report.
  void Follow() {
    source->Watch(std::string(kId));
    link->Advance(0);
  }

  FakeIpcLink* link = nullptr;
  std::unique_ptr<MpvSource> source;
  int players_changed = 0;
  std::vector<PlayerReport> reports;
  std::vector<std::string> notices;
};

TEST_F(MpvSourceTest, NothingListeningIsToldOnceAndTriedEverySecondFromTheLoop) {
  EXPECT_EQ(link->opens, 0);  // not from inside the constructor
  link->Advance(0);
  EXPECT_EQ(link->opens, 1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0],
            "mpv is not listening on /tmp/mpv.sock: start it with "
            "--input-ipc-server=/tmp/mpv.sock (No such file or directory)");
  EXPECT_EQ(source->connection(), MpvSource::Connection::kConnecting);
  // One millisecond short of the retry interval, so no second attempt yet.
  link->Advance(999 * kMs);
  EXPECT_EQ(link->opens, 1);
  // The clock now stands at 10,999 ms: the first attempt at 0 and one at each full second up to 10
  // make 11.
  link->Advance(10'000 * kMs);
  EXPECT_EQ(link->opens, 11);
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_TRUE(source->Players().empty());
  EXPECT_EQ(players_changed, 0);
}

TEST_F(MpvSourceTest, OnConnectingItObservesAndListsThePlayerOnceMpvToldItsState) {
  link->listening = true;
  link->Advance(0);
  EXPECT_EQ(source->connection(), MpvSource::Connection::kConnected);
  EXPECT_TRUE(notices.empty());
  const std::vector<std::string> observe{
      R"({"command":["observe_property",1,"time-pos"],"request_id":1})" "\n",
      R"({"command":["observe_property",2,"pause"],"request_id":2})" "\n",
      R"({"command":["observe_property",3,"speed"],"request_id":3})" "\n",
      R"({"command":["observe_property",4,"idle-active"],"request_id":4})" "\n"};
  EXPECT_EQ(link->sent, observe);
  // A reply and three of the four properties are not enough: without idle-active the source cannot
  // tell whether mpv has a file.
  link->Receive(R"({"request_id":1,"error":"success"})" "\n" + TimePos(10) +
                Flag("pause", false) + Speed(1));
  EXPECT_TRUE(source->Players().empty());
  EXPECT_EQ(players_changed, 0);
  link->Receive(Flag("idle-active", false));
  EXPECT_EQ(players_changed, 1);
  const std::vector<PlayerInfo> players = source->Players();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].id, kId);
  EXPECT_EQ(players[0].name, "mpv");
  EXPECT_EQ(players[0].status, PlayStatus::kPlaying);
  EXPECT_TRUE(players[0].publishes_position);
  EXPECT_TRUE(players[0].can_play_pause);
  EXPECT_TRUE(players[0].can_seek);
  EXPECT_TRUE(reports.empty());  // nobody watches
}

// Watching an id before its player exists is remembered, and the first report comes on connecting.
TEST_F(MpvSourceTest, WatchingReportsFromTheLoopAndAPlayerNotYetThereIsWaitedFor) {
  source->Watch(std::string(kId));
  link->Advance(0);
  EXPECT_TRUE(reports.empty());
  Connect(2400.5, true);  // past 35 minutes
  // Four properties came in one chunk, yet one report goes out, made from the complete state.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].status, PlayStatus::kPaused);
  EXPECT_EQ(reports[0].position_us, 2'400'500'000);
  EXPECT_EQ(reports[0].rate, 1.0);
  EXPECT_FALSE(reports[0].seeked);

  // Watching anew asks for a fresh report even though nothing changed in the player.
  source->Watch(std::nullopt);
  source->Watch(std::string(kId));
  EXPECT_EQ(reports.size(), 1u);  // not from inside Watch
  link->Advance(0);
  EXPECT_EQ(reports.size(), 2u);

  // With another id watched, the pause below changes the listed player but is not reported.
  source->Watch(std::string("mpv:/elsewhere"));
  link->Receive(Flag("pause", false));
  EXPECT_EQ(reports.size(), 2u);
}

// The last report went out at 0 ms, so with 250 ms between reports the positions told at 100 and
// 200 are held and the one at 300 goes out; the same happens at 600 and 900. The one told at 1000
// is held until the alarm at 1150.
TEST_F(MpvSourceTest, PositionsAreReportedAtMostEvery250MsAndTheLastOneHeldIsNotLost) {
  Connect(10);
  Follow();
  ASSERT_EQ(reports.size(), 1u);
  // mpv tells time-pos every 100 ms: every third goes out, no alarm between.
  for (int i = 1; i <= 10; ++i) {
    link->Advance(100 * kMs);
    link->Receive(TimePos(10 + 0.1 * i));
    // Right after a report nothing is held back, so no alarm may be pending.
    if (i % 3 == 0) {
      EXPECT_FALSE(link->alarm_us) << i;
    }
  }
  EXPECT_EQ(reports.size(), 4u);
  // Then nothing more, as when mpv stalls: the one held goes out by the
  // alarm as mpv told it, not carried on past what mpv played.
  link->Advance(500 * kMs);
  // The last is 11.0 s as told at 1000 ms, not the 11.15 s it would be if carried on to the alarm.
  const int64_t expected[] = {10'300'000, 10'600'000, 10'900'000, 11'000'000};
  ASSERT_EQ(reports.size(), 1u + std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(reports[1 + i].status, PlayStatus::kPlaying) << i;
    EXPECT_EQ(reports[1 + i].position_us, expected[i]) << i;
  }
  // Once the held position is out the source sets no further alarm, so it does not wake up for
  // nothing.
  EXPECT_FALSE(link->alarm_us);
}

// These changes skip the 250 ms limit. mpv sends no time-pos here, so the source works out each
// position from the last one, the time passed and the speed.
TEST_F(MpvSourceTest, PauseSpeedAndIdleAreToldAtOnce) {
  Connect(10);
  Follow();
  const int listed_changes = players_changed;
  link->Advance(100 * kMs);
  link->Receive(Flag("pause", true));
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].status, PlayStatus::kPaused);
  EXPECT_EQ(reports[1].position_us, 10'100'000);  // played until the pause
  EXPECT_EQ(players_changed, listed_changes + 1);
  EXPECT_EQ(source->Players()[0].status, PlayStatus::kPaused);

  link->Receive(Flag("pause", false));
  link->Advance(100 * kMs);
  link->Receive(Speed(1.5));
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[3].rate, 1.5);
  // The 100 ms before the change still count at the old speed: 10.1 s + 0.1 s = 10.2 s, reported
  // together with the new rate.
  EXPECT_EQ(reports[3].position_us, 10'200'000);
  link->Advance(200 * kMs);
  link->Receive(Flag("pause", true));
  EXPECT_EQ(reports.back().position_us, 10'500'000);  // 200 ms at 1.5

  // mpv without a file stays listed as stopped, but takes no commands and has no position.
  link->Receive(R"({"event":"property-change","id":1,"name":"time-pos"})" "\n" +
                EventLine("end-file") + EventLine("idle") + Flag("idle-active", true));
  EXPECT_EQ(reports.back().status, PlayStatus::kStopped);
  EXPECT_FALSE(reports.back().position_us);
  EXPECT_EQ(source->Players()[0].status, PlayStatus::kStopped);
  EXPECT_FALSE(source->Players()[0].can_play_pause);
  EXPECT_FALSE(source->Play(kId));
  EXPECT_FALSE(source->SetPosition(kId, 0));
}

TEST_F(MpvSourceTest, ASeekIsReportedWhenMpvPlaysAgainWithTheNewPosition) {
  Connect(10);
  Follow();
  // More than 250 ms after the first report, so what holds back the position below is the seek and
  // not the limit.
  link->Advance(300 * kMs);
  link->Receive(EventLine("seek") + TimePos(70.0));
  EXPECT_EQ(reports.size(), 1u);  // the old position is of no use, the new one not yet sure
  link->Advance(400 * kMs);
  EXPECT_EQ(reports.size(), 1u);
  link->Receive(EventLine("playback-restart"));
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[1].seeked);
  // The 400 ms spent seeking are not added, which would have given 70.4 s.
  EXPECT_EQ(reports[1].position_us, 70'000'000);  // not carried on while it sought
  EXPECT_EQ(reports[1].status, PlayStatus::kPlaying);
  // Back 30 s, the new time-pos told after mpv plays again.
  link->Receive(EventLine("seek") + EventLine("playback-restart"));
  EXPECT_EQ(reports.size(), 2u);
  // Just 50 ms after the last report: a seek goes out without waiting for the 250 ms limit.
  link->Advance(50 * kMs);
  link->Receive(TimePos(40.0));
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports.back().position_us, 40'000'000);
  EXPECT_TRUE(reports.back().seeked);
  // A pause in the middle of a seek tells no position, the old one being wrong.
  link->Receive(EventLine("seek") + Flag("pause", true));
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports.back().status, PlayStatus::kPaused);
  EXPECT_FALSE(reports.back().position_us);
  EXPECT_FALSE(reports.back().seeked);
  // The seek is still open after the pause report, so its end is reported as a seek of its own.
  link->Receive(TimePos(100.0) + EventLine("playback-restart"));
  EXPECT_EQ(reports.back().position_us, 100'000'000);
  EXPECT_TRUE(reports.back().seeked);
  EXPECT_EQ(reports.size(), 5u);
}

// A new file has no position until its first time-pos. That 0 is a real value and has to be told
// apart from none.
TEST_F(MpvSourceTest, AFileStartingIsASeekToItsFirstPosition) {
  Connect(10);
  Follow();
  link->Receive(R"({"event":"property-change","id":1,"name":"time-pos"})" "\n" +
                EventLine("end-file") + EventLine("file-loaded") + EventLine("playback-restart"));
  EXPECT_EQ(reports.size(), 1u);
  link->Receive(TimePos(0));
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports.back().seeked);
  EXPECT_EQ(reports.back().position_us, 0);
}

// Observing took request ids 1 to 4, so commands go on from 5. A negative position is sent as 0.0,
// and a refused command returns false and sends nothing.
TEST_F(MpvSourceTest, CommandsGoToMpvOnlyForItsPlayerWhileItHasAFile) {
  EXPECT_FALSE(source->Play(kId));  // not connected
  Connect(10);
  link->sent.clear();
  EXPECT_TRUE(source->Pause(kId));
  EXPECT_TRUE(source->Play(kId));
  EXPECT_TRUE(source->SetPosition(kId, 3'000'123'456));
  EXPECT_TRUE(source->SetPosition(kId, -5));
  EXPECT_TRUE(source->Stop(kId));
  const std::vector<std::string> expected{
      R"({"command":["set_property","pause",true],"request_id":5})" "\n",
      R"({"command":["set_property","pause",false],"request_id":6})" "\n",
      R"({"command":["seek",3000.123456,"absolute+exact"],"request_id":7})" "\n",
      R"({"command":["seek",0.0,"absolute+exact"],"request_id":8})" "\n",
      R"({"command":["stop"],"request_id":9})" "\n"};
  EXPECT_EQ(link->sent, expected);
  link->sent.clear();
  EXPECT_FALSE(source->Pause("mpv:/other.sock"));
  EXPECT_FALSE(source->Stop("mpris:org.mpris.MediaPlayer2.vlc"));
  EXPECT_TRUE(link->sent.empty());
}

TEST_F(MpvSourceTest, MpvGoingAndComingBackIsFollowedAgainQuietly) {
  Connect(10);
  Follow();
  const int changes = players_changed;
  link->Drop();
  EXPECT_EQ(source->connection(), MpvSource::Connection::kReconnecting);
  EXPECT_TRUE(source->Players().empty());
  EXPECT_EQ(players_changed, changes + 1);
  EXPECT_FALSE(source->Pause(kId));
  link->Advance(5'000 * kMs);
  // One open for the first connection and at least five in the five seconds after the loss;
  // whether one more falls at the edge is left open.
  EXPECT_GE(link->opens, 6);
  EXPECT_LE(link->opens, 7);
  EXPECT_TRUE(notices.empty());

  link->sent.clear();
  const size_t before = reports.size();
  Connect(0);
  // Another second without a message from mpv must not add a second report. The watch has outlived
  // the connection, as Watch is not called again.
  link->Advance(1'000 * kMs);
  EXPECT_EQ(source->connection(), MpvSource::Connection::kConnected);
  EXPECT_EQ(link->sent.size(), 4u);  // observed again
  EXPECT_EQ(source->Players().size(), 1u);
  EXPECT_EQ(players_changed, changes + 2);
  ASSERT_EQ(reports.size(), before + 1);
  EXPECT_EQ(reports.back().position_us, 0);
}

TEST_F(MpvSourceTest, ShutdownEndsTheConnectionAndWhatFollowsItIsIgnored) {
  Connect(10);
  Follow();
  // Both lines arrive in one chunk, so the source has to stop reading in the middle of it: the
  // pause belongs to a connection that is already over.
  link->Receive(EventLine("shutdown") + Flag("pause", true));
  EXPECT_EQ(source->connection(), MpvSource::Connection::kReconnecting);
  EXPECT_FALSE(link->open);
  EXPECT_TRUE(source->Players().empty());
  EXPECT_EQ(reports.size(), 1u);
  // Not again while mpv goes: a second later.
  const int opens = link->opens;
  link->Advance(999 * kMs);
  EXPECT_EQ(link->opens, opens);
  link->Advance(1 * kMs);
  EXPECT_EQ(link->opens, opens + 1);
}

TEST_F(MpvSourceTest, AServerThatDropsEveryClientAtOnceIsTriedOnceASecond) {
  link->listening = true;
  for (int i = 0; i < 5; ++i) {
    link->Advance(i == 0 ? 0 : MpvSource::kRetryUs);
    ASSERT_TRUE(link->open);
    link->Drop();
    link->listening = true;
    // Counted right after Drop, so a source that reopened the link from inside the loss would be
    // caught.
    EXPECT_EQ(link->opens, i + 1);
  }
  EXPECT_TRUE(notices.empty());
  // mpv never told its state on these connections, so no player was listed and there is no change
  // to tell.
  EXPECT_EQ(players_changed, 0);
}

TEST_F(MpvSourceTest, GarbagePartialAndHugeLinesLeaveTheStateAlone) {
  Connect(10);
  Follow();
  link->Receive("not json\n{\"event\":\n[1,2,3]\n");
  // 3 MiB without a newline; the newline at the start of the next chunk ends it, and nothing comes
  // of it.
  link->Receive(std::string(3 << 20, 'x'));
  link->Receive("\n" + std::string(R"({"event":"property-change","name":"pa)"));
  link->Receive(R"(use","data":true})" "\n");
  // The one new report is for the pause whose name was split as "pa" and "use" over two chunks, so
  // lines are still read correctly after the garbage.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].status, PlayStatus::kPaused);
  EXPECT_EQ(source->Players().size(), 1u);
}

TEST_F(MpvSourceTest, ALineSplitAcrossAConnectionLossIsNotJoinedToTheNextOne) {
  Connect(10);
  link->Receive(R"({"event":"property-change","name":"pause","da)");
  link->Drop();
  link->listening = true;
  link->Advance(0);
  // On its own the rest of the split line is not JSON and is ignored. The four properties after it
  // complete the state of the new connection, so the player is listed again.
  link->Receive(R"(ta":true})" "\n" + TimePos(1) + Flag("pause", false) + Speed(1) +
                Flag("idle-active", false));
  ASSERT_EQ(source->Players().size(), 1u);
  EXPECT_EQ(source->Players()[0].status, PlayStatus::kPlaying);
}

}  // namespace
}  // namespace follow::testing

// The mpv source's named-pipe client on Windows, under Wine, against the
// test's own pipe server (fake_mpv_pipe_server.exe): no mpv runs under Wine
// here. The source runs on the real Win32 backend's timers.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "follow/mpv/create_mpv_source.h"
#include "tests/support/win32/child_process.h"
#include "tests/support/win32/message_pump.h"
#include "ui/application.h"
#include "ui/win32/win32_backend.h"

namespace follow::testing {
namespace {

using telvora::testing::ChildProcess;
using telvora::testing::OwnFolder;
using telvora::testing::PumpFor;
using telvora::testing::PumpUntil;

// Fixture for a source and a server process that meet on one pipe. Time is real here, so the tests
// pump messages up to a bound in milliseconds instead of stepping a clock.
class MpvPipeTest : public ::testing::Test {
 protected:
  // The process id and the running test's name go into the pipe's name, so tests run side by side
  // do not reach each other's server. path is built from name, which has to stay declared before
  // it.
  MpvPipeTest()
      : name("telvora-mpv-test-" + std::to_string(GetCurrentProcessId()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()),
        path("\\\\.\\pipe\\" + name) {}

  // start is a position in seconds and speed a rate, both handed over as text. The caller keeps
  // the returned pointer for as long as the server is needed: letting go of it ends the process.
  std::unique_ptr<ChildProcess> StartServer(const std::string& start = "10",
                                            const std::string& speed = "1") {
    auto server = std::make_unique<ChildProcess>(OwnFolder() + "fake_mpv_pipe_server.exe",
                                                 std::vector<std::string>{name, start, speed});
    // EXPECT, because gtest's ASSERT macros do not compile in a function that returns a value.
    EXPECT_TRUE(server->started());
    // Its pipe made, so the source's first attempt finds it.
    EXPECT_TRUE(PumpUntil([&] { return WaitNamedPipeA(path.c_str(), 0) != 0; }, 5000));
    return server;
  }

  void CreateSource(const std::string& as_given) {
    source = CreateMpvSource(app, as_given);
    source->OnPlayersChanged = [this] { ++players_changed; };
    source->OnNotice = [this](const std::string& text) { notices.push_back(text); };
    source->OnReport = [this](const std::string& id, const PlayerReport& report) {
      EXPECT_EQ(id, "mpv:" + as_given_);
      EXPECT_EQ(GetCurrentThreadId(), thread);
      reports.push_back(report);
      report_ms.push_back(GetTickCount64());
    };
    // Set before Watch, because the report handler compares each id with it.
    as_given_ = as_given;
    source->Watch("mpv:" + as_given);
  }

  // Empty when no player is listed, so comparing the result with a status checks presence and
  // state in one poll.
  std::optional<PlayStatus> Listed() {
    const std::vector<PlayerInfo> players = source->Players();
    if (players.empty()) return std::nullopt;
    return players[0].status;
  }
  // Looks at reports that arrive after the call; an earlier one does not count even if it matches.
  // The first match is copied out, so it stays valid while the vector grows, and a timeout gives
  // an empty result.
  std::optional<PlayerReport> WaitReport(bool (*test)(const PlayerReport&), DWORD ms = 5000) {
    const size_t from = reports.size();
    std::optional<PlayerReport> found;
    PumpUntil(
        [&] {
          for (size_t i = from; i < reports.size() && !found; ++i) {
            if (test(reports[i])) found = reports[i];
          }
          return found.has_value();
        },
        ms);
    return found;
  }

  const std::string name;
  const std::string path;
  const DWORD thread = GetCurrentThreadId();
  // The backend, the application and the source are built on one another in this order and
  // destroyed in reverse, so the source goes while the application still exists.
  ui::win32::Win32Backend backend;
  ui::Application app{backend};
  std::string as_given_;
  std::unique_ptr<MpvSource> source;
  int players_changed = 0;
  std::vector<std::string> notices;
  std::vector<PlayerReport> reports;
  std::vector<ULONGLONG> report_ms;  // when each came
};

// A missing position becomes -1000 s, far from what the tests expect, so the comparison fails
// instead of reading an empty optional.
double Seconds(const PlayerReport& report) {
  return static_cast<double>(report.position_us.value_or(-1'000'000'000)) / 1e6;
}

TEST_F(MpvPipeTest, NothingListeningIsToldOnceAndTheServerIsFoundWhenItStarts) {
  CreateSource(path);
  // Time for several attempts at one a second; a notice for each would show up in the count.
  PumpFor(2500);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("mpv is not listening on " + path), std::string::npos) << notices[0];
  EXPECT_FALSE(Listed());
  const auto server = StartServer();
  EXPECT_TRUE(PumpUntil([&] { return Listed() == PlayStatus::kPlaying; }, 4000));
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(MpvPipeTest, PositionIsFollowedAndCommandsActOnTheServer) {
  // 2400 s is 2,400,000,000 us, above 2^31 (2,147,483,648), so a position squeezed into 32 bits
  // would show.
  const auto server = StartServer("2400", "1.5");  // past 35 minutes
  CreateSource(path);
  ASSERT_TRUE(PumpUntil([&] { return Listed() == PlayStatus::kPlaying; }, 4000));
  const int changes = players_changed;
  // Reports from the time of connecting are dropped, so the counts below cover the two seconds
  // alone.
  reports.clear();
  PumpFor(2000);
  EXPECT_EQ(players_changed, changes);  // the connection holds

  // Four a second at most (the server tells ten), at its speed.
  ASSERT_GE(reports.size(), 5u);
  // 2000 ms at one per 250 ms is 8, and one more may fall on the edge of the window.
  EXPECT_LE(reports.size(), 9u);
  EXPECT_EQ(reports.back().rate, 1.5);
  EXPECT_GT(*reports.back().position_us, int64_t{1} << 31);
  EXPECT_NEAR(Seconds(reports.back()) - Seconds(reports.front()),
              1.5 * (static_cast<double>(reports.size() - 1) * 0.25), 0.4);

  const std::string id = "mpv:" + path;
  ASSERT_TRUE(source->Pause(id));
  const std::optional<PlayerReport> paused =
      WaitReport([](const PlayerReport& r) { return r.status == PlayStatus::kPaused; });
  ASSERT_TRUE(paused);
  EXPECT_EQ(Listed(), PlayStatus::kPaused);
  ASSERT_TRUE(source->SetPosition(id, 61'500'000));
  const std::optional<PlayerReport> sought = WaitReport([](const PlayerReport& r) { return r.seeked; });
  ASSERT_TRUE(sought);
  // An exact comparison works because the player is paused and does not move on from 61.5 s.
  EXPECT_EQ(sought->position_us, 61'500'000);
  EXPECT_EQ(sought->status, PlayStatus::kPaused);
  ASSERT_TRUE(source->Play(id));
  ASSERT_TRUE(WaitReport([](const PlayerReport& r) { return r.status == PlayStatus::kPlaying; }));
  ASSERT_TRUE(source->Stop(id));
  const std::optional<PlayerReport> stopped =
      WaitReport([](const PlayerReport& r) { return r.status == PlayStatus::kStopped; });
  ASSERT_TRUE(stopped);
  EXPECT_FALSE(stopped->position_us);
  EXPECT_FALSE(source->Play(id));
}

TEST_F(MpvPipeTest, ABareNameIsThePipeOfThatName) {
  const auto server = StartServer();
  CreateSource(name);
  EXPECT_TRUE(PumpUntil([&] { return Listed() == PlayStatus::kPlaying; }, 4000));
  // The id keeps the name as it was given, not the full pipe path it stands for.
  EXPECT_EQ(source->Players()[0].id, "mpv:" + name);
}

TEST_F(MpvPipeTest, TheServerEndingAndStartingAgainIsFollowedAgain) {
  auto server = StartServer();
  CreateSource(path);
  ASSERT_TRUE(PumpUntil([&] { return Listed() == PlayStatus::kPlaying; }, 4000));
  const int changes = players_changed;
  server.reset();  // ended by force, as a crash would
  EXPECT_TRUE(PumpUntil([&] { return !Listed(); }, 3000));
  EXPECT_EQ(players_changed, changes + 1);
  // Longer than the one second between attempts, so attempts fail meanwhile; after a connection
  // that once worked this brings no notice.
  PumpFor(1500);
  EXPECT_TRUE(notices.empty());
  // The same pipe name but another start, so the position below can only come from the new server.
  server = StartServer("100");
  EXPECT_TRUE(PumpUntil([&] { return Listed() == PlayStatus::kPlaying; }, 4000));
  const std::optional<PlayerReport> again =
      WaitReport([](const PlayerReport& r) { return r.position_us.has_value(); }, 3000);
  ASSERT_TRUE(again);
  // The second of tolerance covers what the server plays between its start and the report.
  EXPECT_NEAR(Seconds(*again), 100, 1.0);
  EXPECT_TRUE(notices.empty());
}

}  // namespace
}  // namespace follow::testing

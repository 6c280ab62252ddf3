// The media-session source against fake_media_control.dll, an in-process
// stand-in for the system's media session (Wine has none), registered in
// the Wine prefix as the class's server for each test and removed after.
#include "follow/media_session/media_session_source.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/follow/media_session/fake_media_control.h"
#include "tests/support/win32/message_pump.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"

namespace follow {
namespace {

using telvora::testing::PumpFor;
using telvora::testing::PumpPending;
using telvora::testing::PumpUntil;

// Timelines use these units while reports use microseconds, so a session value is ten times the
// reported one: 10 * kSecond is 100'000'000 here and 10'000'000 in a PlayerReport.
constexpr int64_t kSecond = 10'000'000;  // the session's 100-ns units
constexpr int64_t kStart = 133'000'000'000'000'000;  // a moment in 2022, as a FILETIME
// PlaybackStatus values in the form FakeMediaSetPlayback takes them; the tests expect the source
// to turn them into PlayStatus.
constexpr int32_t kStopped = 3, kPlaying = 4, kPaused = 5;
constexpr uint32_t kAllControls = kFakePlay | kFakePause | kFakeStop | kFakePosition;
constexpr wchar_t kClassKey[] =
    L"Software\\Microsoft\\WindowsRuntime\\ActivatableClassId\\"
    L"Windows.Media.Control.GlobalSystemMediaTransportControlsSessionManager";

// The class's registration, as combase reads it: DllPath in the 64-bit view.
void RegisterFake() {
  wchar_t path[MAX_PATH] = {};
  // An ASSERT returns from this helper only, which is why the helper must return void.
  ASSERT_GT(GetModuleFileNameW(GetModuleHandleW(L"fake_media_control.dll"), path, MAX_PATH), 0u);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kClassKey, 0, nullptr, 0,
                            KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The size is in bytes and counts the terminating null, so a path of 20 characters takes 42. The
  // result is kept until the key is closed, so that a failed write does not leave the handle open.
  const LSTATUS set =
      RegSetValueExW(key, L"DllPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                     static_cast<DWORD>((wcslen(path) + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  ASSERT_EQ(set, ERROR_SUCCESS);
}

// The view must match the one RegisterFake wrote to, or another key would be meant. The result is
// ignored, so calling this when the key is already gone does no harm.
void UnregisterFake() { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kClassKey, KEY_WOW64_64KEY, 0); }

// Taking empties the list, so each call returns only the commands since the call before it.
std::string TakeCommands() {
  char buffer[1024];
  FakeMediaTakeCommands(buffer, sizeof buffer);
  return buffer;
}

// One OnReport call, copied so that the tests can look at it after the callback has returned.
struct Told {
  std::string id;
  PlayerReport report;
};

// Each test sets up the fake's sessions, calls Start, then pumps messages until the source has
// told what is expected. The fake announces changes from another thread, so nothing can be checked
// right after a change without pumping first.
class MediaSessionTest : public ::testing::Test {
 protected:
  // Start is left to the tests, because many of them need sessions, or a missing class, in place
  // before the source looks.
  void SetUp() override {
    FakeMediaReset();
    RegisterFake();
  }
  void TearDown() override {
    // The source goes first, so it never runs on while its class is being unregistered.
    source_.reset();
    UnregisterFake();
  }

  // Replaces the source with one that reads its time from now_, so a test moves the clock by hand.
  // The tests where the manager does not come pass 50 ms, so that several retries fit into the 300
  // ms they pump.
  MediaSessionSource& Start(uint32_t retry_ms = 10'000) {
    MediaSessionSource::Options options;
    options.now = [this] { return now_; };
    options.retry_ms = retry_ms;
    source_ = std::make_unique<MediaSessionSource>(app_, options);
    const DWORD thread = GetCurrentThreadId();
    // Setting the callbacks after construction misses nothing, since the source tells nothing
    // until messages are pumped.
    source_->OnPlayersChanged = [this, thread] {
      ++players_changed_;
      // Once false this stays false, so a single call on a wrong thread is still seen at the end
      // of the test.
      on_this_thread_ = on_this_thread_ && GetCurrentThreadId() == thread;
    };
    source_->OnReport = [this, thread](const std::string& id, const PlayerReport& report) {
      reports_.push_back({id, report});
      on_this_thread_ = on_this_thread_ && GetCurrentThreadId() == thread;
    };
    source_->OnNotice = [this, thread](const std::string& text) {
      notices_.push_back(text);
      on_this_thread_ = on_this_thread_ && GetCurrentThreadId() == thread;
    };
    return *source_;
  }

  bool PlayersAre(size_t count) {
    // Reads the list anew on each round and gives false if the count is not reached in time.
    return PumpUntil([&] { return source_->Players().size() == count; });
  }
  // The next report after those seen so far.
  const Told* NextReport() {
    // Returns nullptr when no report comes in time. If several arrive together they all count as
    // seen and the last one is returned. The pointer leads into reports_, so it is good only until
    // the next pump, which may add a report and move the vector.
    const size_t seen = seen_reports_;
    if (!PumpUntil([&] { return reports_.size() > seen; })) return nullptr;
    seen_reports_ = reports_.size();
    return &reports_.back();
  }

  // A session playing at 1 from 10 s into the film, as of now.
  void AddPlaying(const wchar_t* app_id) {
    // The session has to exist before its playback and timeline can be set by app id. Start and
    // end are both 0, so the film begins at 0 and its end is unknown.
    FakeMediaAddSession(app_id);
    FakeMediaSetPlayback(app_id, kPlaying, 1.0, kAllControls);
    FakeMediaSetTimeline(app_id, 0, 0, 10 * kSecond, now_);
  }

  // The order matters: members are destroyed from the last to the first, so the source goes before
  // the application it uses, and the application before its backend.
  ui::headless::HeadlessBackend backend_;
  ui::Application app_{backend_};
  int64_t now_ = kStart;
  std::unique_ptr<MediaSessionSource> source_;
  int players_changed_ = 0;
  std::vector<Told> reports_;
  size_t seen_reports_ = 0;
  std::vector<std::string> notices_;
  bool on_this_thread_ = true;
};

TEST_F(MediaSessionTest, FindsTheSessionByItsAppOnTheProgramsThread) {
  // The session is there before the source, so it has to be found by looking at what exists, not
  // through SessionsChanged.
  AddPlaying(L"Films.App");
  MediaSessionSource& source = Start();
  ASSERT_TRUE(PlayersAre(1));
  const PlayerInfo player = source.Players()[0];
  EXPECT_EQ(player.id, "media-session:Films.App");
  // The shell here knows no name for the app: its id stands in.
  EXPECT_EQ(player.name, "Films.App");
  EXPECT_EQ(player.status, PlayStatus::kPlaying);
  EXPECT_TRUE(player.publishes_position);
  EXPECT_TRUE(player.can_play_pause);
  EXPECT_TRUE(player.can_seek);
  EXPECT_EQ(source.CurrentPlayerId(), "media-session:Films.App");
  EXPECT_GE(players_changed_, 1);
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(on_this_thread_);
}

TEST_F(MediaSessionTest, NothingIsToldFromInsideTheSourcesOwnCalls) {
  AddPlaying(L"Films.App");
  MediaSessionSource& source = Start();
  // Nothing has been pumped since Start, so even a session that already exists must not have been
  // announced.
  EXPECT_EQ(players_changed_, 0);
  ASSERT_TRUE(PlayersAre(1));
  const int changes = players_changed_;
  source.Watch("media-session:Films.App");
  // Watch leaves its first report for a later message, so a caller need not expect OnReport while
  // still inside Watch.
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(players_changed_, changes);
  ASSERT_NE(NextReport(), nullptr);
}

// One session state and the report it must lead to; expected_us is in microseconds.
struct ReportCase {
  const char* what;
  int32_t status;
  double rate;  // 0: the session tells none
  PlayStatus expected_status;
  int64_t expected_us;
  double expected_rate;
};

TEST_F(MediaSessionTest, ReportsStatusRateAndThePositionAsOfNow) {
  // Told 10 s into the film two seconds ago.
  const ReportCase cases[] = {
      {"playing runs on", kPlaying, 1.0, PlayStatus::kPlaying, 12'000'000, 1.0},
      {"at its rate", kPlaying, 1.5, PlayStatus::kPlaying, 13'000'000, 1.5},
      {"no rate told: normal speed", kPlaying, 0, PlayStatus::kPlaying, 12'000'000, 1.0},
      {"paused holds", kPaused, 1.0, PlayStatus::kPaused, 10'000'000, 1.0},
      {"stopped holds", kStopped, 1.0, PlayStatus::kStopped, 10'000'000, 1.0},
  };
  // The two seconds since the update count only while playing, and at the rate: at 1.5 they add 3
  // s to the 10 s, which gives 13'000'000.
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, so the old source must go before the fake and the counters are
    // reset; otherwise its reports could be taken for those of the next case.
    source_.reset();
    FakeMediaReset();
    reports_.clear();
    seen_reports_ = 0;
    now_ = kStart;
    FakeMediaAddSession(L"Films.App");
    FakeMediaSetPlayback(L"Films.App", c.status, c.rate, kAllControls);
    FakeMediaSetTimeline(L"Films.App", 0, 0, 10 * kSecond, kStart - 2 * kSecond);
    // Watched before it is found: it is told once it is.
    Start().Watch("media-session:Films.App");
    const Told* told = NextReport();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->id, "media-session:Films.App");
    EXPECT_EQ(told->report.status, c.expected_status);
    EXPECT_EQ(told->report.position_us, c.expected_us);
    EXPECT_EQ(told->report.rate, c.expected_rate);
    // A first report has no earlier position to jump from.
    EXPECT_FALSE(told->report.seeked);
  }
}

TEST_F(MediaSessionTest, ATimelineChangeReportsAgainAndAJumpIsASeek) {
  AddPlaying(L"Films.App");
  Start().Watch("media-session:Films.App");
  ASSERT_NE(NextReport(), nullptr);

  // One second on, the app tells where it is: no jump.
  now_ += kSecond;
  // Playing at 1 from 10 s, the source expects 11 s after one second, which is just what the app
  // tells.
  FakeMediaSetTimeline(L"Films.App", 0, 0, 11 * kSecond, now_);
  const Told* told = NextReport();
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->report.position_us, 11'000'000);
  EXPECT_FALSE(told->report.seeked);

  // The user seeks 60 s forward in the player, then 30 s back.
  FakeMediaSetTimeline(L"Films.App", 0, 0, 71 * kSecond, now_);
  told = NextReport();
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->report.position_us, 71'000'000);
  EXPECT_TRUE(told->report.seeked);

  FakeMediaSetTimeline(L"Films.App", 0, 0, 41 * kSecond, now_);
  told = NextReport();
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->report.position_us, 41'000'000);
  EXPECT_TRUE(told->report.seeked);
}

TEST_F(MediaSessionTest, OnlyTheWatchedPlayerIsReported) {
  AddPlaying(L"Films.App");
  AddPlaying(L"Browser");
  MediaSessionSource& source = Start();
  ASSERT_TRUE(PlayersAre(2));
  source.Watch("media-session:Browser");
  ASSERT_NE(NextReport(), nullptr);

  // The other player changes first and the watched one last, so a report wrongly sent for
  // Films.App would be among those checked below.
  FakeMediaSetTimeline(L"Films.App", 0, 0, 50 * kSecond, now_);
  FakeMediaSetPlayback(L"Films.App", kPaused, 1.0, kAllControls);
  FakeMediaSetTimeline(L"Browser", 0, 0, 20 * kSecond, now_);
  const Told* told = NextReport();
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->id, "media-session:Browser");
  EXPECT_EQ(told->report.position_us, 20'000'000);
  PumpPending();
  for (const Told& each : reports_) EXPECT_EQ(each.id, "media-session:Browser");
  // The other's status still reaches the list.
  EXPECT_EQ(source.Players()[0].status, PlayStatus::kPaused);

  source.Watch(std::nullopt);
  FakeMediaSetTimeline(L"Browser", 0, 0, 30 * kSecond, now_);
  PumpPending();
  // seen_reports_ still stands at the Browser report, so this shows that no pump since then has
  // brought another.
  EXPECT_EQ(reports_.size(), seen_reports_);
}

TEST_F(MediaSessionTest, APauseHoldsWhereThePlayRanTo) {
  AddPlaying(L"Films.App");
  MediaSessionSource& source = Start();
  source.Watch("media-session:Films.App");
  ASSERT_NE(NextReport(), nullptr);

  // The app sends no new timeline with its pause, so the source must work out the position itself:
  // 10 s plus 3 s at rate 1.
  now_ += 3 * kSecond;
  FakeMediaSetPlayback(L"Films.App", kPaused, 1.0, kAllControls);
  const Told* told = NextReport();
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->report.status, PlayStatus::kPaused);
  EXPECT_EQ(told->report.position_us, 13'000'000);
  EXPECT_EQ(source.Players()[0].status, PlayStatus::kPaused);

  now_ += 5 * kSecond;
  // Watching the same player again brings a fresh report, which is how the test reads the position
  // after moving the clock. The five paused seconds must add nothing.
  source.Watch("media-session:Films.App");
  told = NextReport();
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->report.position_us, 13'000'000);

  // Playing again runs on from there, at the new rate.
  FakeMediaSetPlayback(L"Films.App", kPlaying, 2.0, kAllControls);
  ASSERT_NE(NextReport(), nullptr);
  // One second at rate 2 adds 2 s to the held 13 s. Counting from the old timeline update instead
  // would also add the paused time.
  now_ += kSecond;
  source.Watch("media-session:Films.App");
  told = NextReport();
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->report.status, PlayStatus::kPlaying);
  EXPECT_EQ(told->report.position_us, 15'000'000);
  EXPECT_EQ(told->report.rate, 2.0);
}

TEST_F(MediaSessionTest, ACommandReachesTheSessionOnlyWhereTheAppAllowsIt) {
  FakeMediaAddSession(L"Films.App");
  FakeMediaSetPlayback(L"Films.App", kPlaying, 1.0, kAllControls);
  FakeMediaSetTimeline(L"Films.App", 5 * kSecond, 0, 20 * kSecond, now_);
  MediaSessionSource& source = Start();
  ASSERT_TRUE(PlayersAre(1));
  const std::string id = "media-session:Films.App";
  EXPECT_TRUE(source.Play(id));
  EXPECT_TRUE(source.Pause(id));
  EXPECT_TRUE(source.Stop(id));
  // 2.5 s into the film, on the session's axis from its StartTime of 5 s.
  EXPECT_TRUE(source.SetPosition(id, 2'500'000));
  EXPECT_EQ(TakeCommands(),
            "Films.App:play\nFilms.App:pause\nFilms.App:stop\nFilms.App:position=75000000\n");

  FakeMediaSetPlayback(L"Films.App", kPaused, 1.0, kFakePlay);
  // Status and allowed controls arrive in the same change, so once the pause shows, the new
  // permissions apply as well.
  ASSERT_TRUE(PumpUntil([&] { return source.Players()[0].status == PlayStatus::kPaused; }));
  EXPECT_TRUE(source.Play(id));
  EXPECT_FALSE(source.Pause(id));
  EXPECT_FALSE(source.Stop(id));
  EXPECT_FALSE(source.SetPosition(id, 0));
  EXPECT_FALSE(source.Players()[0].can_seek);
  EXPECT_FALSE(source.Play("media-session:Other.App"));
  // The first take removed the four earlier commands; the refused ones must not have reached the
  // session at all.
  EXPECT_EQ(TakeCommands(), "Films.App:play\n");
}

TEST_F(MediaSessionTest, ASessionThatEndsAndComesBackIsFollowedAgain) {
  AddPlaying(L"Films.App");
  MediaSessionSource& source = Start();
  source.Watch("media-session:Films.App");
  ASSERT_NE(NextReport(), nullptr);

  const int changes = players_changed_;
  FakeMediaRemoveSession(L"Films.App");
  ASSERT_TRUE(PlayersAre(0));
  EXPECT_GT(players_changed_, changes);
  EXPECT_EQ(source.CurrentPlayerId(), std::nullopt);
  EXPECT_FALSE(source.Play("media-session:Films.App"));

  // Watch is not called again: the wish to follow this id outlives the session and applies to the
  // new one under the same id.
  now_ += 30 * kSecond;
  FakeMediaAddSession(L"Films.App");
  FakeMediaSetPlayback(L"Films.App", kPlaying, 1.0, kAllControls);
  FakeMediaSetTimeline(L"Films.App", 0, 0, 40 * kSecond, now_);
  ASSERT_TRUE(PlayersAre(1));
  EXPECT_EQ(source.Players()[0].id, "media-session:Films.App");
  // The three calls above are announced one by one, so reports without the new position may come
  // first. NextReport could stop at one of those; this waits for the 40 s.
  ASSERT_TRUE(PumpUntil([&] {
    return reports_.size() > seen_reports_ && reports_.back().report.position_us == 40'000'000;
  }));
  EXPECT_EQ(source.CurrentPlayerId(), "media-session:Films.App");
  EXPECT_TRUE(on_this_thread_);
}

TEST_F(MediaSessionTest, TheCurrentSessionComesFirstAndTwoOfOneAppKeepTheirIds) {
  AddPlaying(L"Films.App");
  AddPlaying(L"Browser");
  AddPlaying(L"Browser");
  MediaSessionSource& source = Start();
  ASSERT_TRUE(PlayersAre(3));
  EXPECT_EQ(source.Players()[0].id, "media-session:Films.App");
  EXPECT_EQ(source.Players()[1].id, "media-session:Browser");
  EXPECT_EQ(source.Players()[2].id, "media-session:Browser#2");

  const int changes = players_changed_;
  // With two sessions of this app, the first one becomes current, as the id without a number
  // shows.
  FakeMediaSetCurrent(L"Browser");
  ASSERT_TRUE(PumpUntil([&] { return source.CurrentPlayerId() == "media-session:Browser"; }));
  EXPECT_GT(players_changed_, changes);
  EXPECT_EQ(source.Players()[0].id, "media-session:Browser");

  // The first browser window closes: the other keeps its id.
  FakeMediaRemoveSession(L"Browser");
  ASSERT_TRUE(PlayersAre(2));
  // Renumbering the remaining session would make an id already in use point to a different window.
  EXPECT_EQ(source.Players()[1].id, "media-session:Browser#2");
  // The session that ended was the current one and no other takes its place, although two players
  // are still listed.
  EXPECT_EQ(source.CurrentPlayerId(), std::nullopt);
}

TEST_F(MediaSessionTest, AnAppThatFillsInNoTimelineTellsPlayAndPauseOnly) {
  FakeMediaAddSession(L"Radio.App");
  FakeMediaSetPlayback(L"Radio.App", kPlaying, 1.0, kFakePlay | kFakePause);
  MediaSessionSource& source = Start();
  source.Watch("media-session:Radio.App");
  const Told* told = NextReport();
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->report.status, PlayStatus::kPlaying);
  // No position is told instead of 0, which would read as the start of the film.
  EXPECT_EQ(told->report.position_us, std::nullopt);
  EXPECT_FALSE(source.Players()[0].publishes_position);
}

TEST_F(MediaSessionTest, WithoutTheClassOneNoticeNoPlayersAndFoundOnceItIsThere) {
  // Takes back what SetUp registered. The fake's own functions still work, since the test calls
  // them directly and not through the class.
  UnregisterFake();
  AddPlaying(L"Films.App");
  MediaSessionSource& source = Start(/*retry_ms=*/50);
  ASSERT_TRUE(PumpUntil([&] { return !notices_.empty(); }));
  EXPECT_EQ(notices_[0],
            "This system has no media session to follow (class not registered); Telvora keeps "
            "its own clock.");
  EXPECT_TRUE(source.Players().empty());
  EXPECT_FALSE(source.Play("media-session:Films.App"));
  // It keeps trying, quietly.
  PumpFor(300);
  // At 50 ms apart several attempts have failed by now, and only the first may be told.
  EXPECT_EQ(notices_.size(), 1u);

  RegisterFake();
  ASSERT_TRUE(PlayersAre(1));
  EXPECT_EQ(notices_.size(), 1u);
  EXPECT_TRUE(on_this_thread_);
}

TEST_F(MediaSessionTest, AManagerThatDoesNotComeIsOneNoticeWithItsErrorAndTriedAgain) {
  AddPlaying(L"Films.App");
  // Here the class is found and only the request for its manager fails, so the notice differs from
  // the one for a missing class.
  FakeMediaFailRequests(static_cast<int32_t>(E_ACCESSDENIED));
  MediaSessionSource& source = Start(/*retry_ms=*/50);
  ASSERT_TRUE(PumpUntil([&] { return !notices_.empty(); }));
  EXPECT_EQ(notices_[0],
            "The system's media session did not answer (error 0x80070005); Telvora keeps its own "
            "clock.");
  PumpFor(300);
  EXPECT_EQ(notices_.size(), 1u);
  EXPECT_TRUE(source.Players().empty());

  // This affects later requests only, so the player can appear only if the source asks again.
  FakeMediaFailRequests(S_OK);
  ASSERT_TRUE(PlayersAre(1));
  EXPECT_EQ(notices_.size(), 1u);
}

TEST_F(MediaSessionTest, AGoneSourceHandsBackEveryDelegate) {
  AddPlaying(L"Films.App");
  AddPlaying(L"Browser");
  Start().Watch("media-session:Films.App");
  ASSERT_TRUE(PlayersAre(2));
  // The manager's two events and two for each session.
  EXPECT_EQ(FakeMediaDelegateCount(), 6);
  // Events already on their way when it goes are dropped.
  FakeMediaSetTimeline(L"Films.App", 0, 0, 90 * kSecond, now_);
  source_.reset();
  EXPECT_EQ(FakeMediaDelegateCount(), 0);
  // A change after the source is gone must find no delegate to call, and pumping must not run a
  // message that still refers to it.
  FakeMediaSetPlayback(L"Films.App", kPaused, 1.0, kAllControls);
  PumpPending();
}

}  // namespace
}  // namespace follow

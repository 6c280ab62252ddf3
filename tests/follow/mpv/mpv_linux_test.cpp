// The mpv source against Debian's mpv (no video, no sound device), playing
// an hour-long generated WAV (a generated lavfi source cannot seek back).
// The test is also a second client of mpv's socket: it reads mpv's own
// time-pos to check what the source reports, and acts as the user at the
// player (pause, seek, speed, quit).
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "follow/mpv/create_mpv_source.h"

namespace follow::testing {
namespace {

using nlohmann::json;

// Runs the event loop until `done` holds or `limit_ms` passes.
bool RunUntil(const std::function<bool()>& done, int limit_ms = 5000) {
  if (done()) return true;
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  check.start(5);
  QTimer::singleShot(limit_ms, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

void RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

// The WAV, made once per build folder.
std::string TestWav() {
  const std::string path = TELVORA_MPV_TEST_DIR "/mpv_test_3600s.wav";
  if (!QFile::exists(QString::fromStdString(path))) {
    const std::string partial = path + ".part.wav";
    // Ten seconds of 440 Hz repeated: whole cycles, so it joins up, and
    // much quicker than synthesising the hour.
    const int rc = QProcess::execute("sox", {"-n", "-r", "8000", "-c", "1", "-b", "8",
                                             QString::fromStdString(partial), "synth", "10", "sine",
                                             "440", "repeat", "359"});
    if (rc != 0 || !QFile::rename(QString::fromStdString(partial), QString::fromStdString(path))) {
      return {};
    }
  }
  return path;
}

// One mpv playing the WAV with its IPC server at `socket`.
class MpvProcess {
 public:
  MpvProcess(const std::string& socket, const std::string& file) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    // No user or system configuration and no plug-ins (a session bus
    // plug-in would look for a bus).
    process_.start("mpv", {"--no-config", "--load-scripts=no", "--no-video", "--ao=null",
                           "--no-terminal", "--idle=yes",
                           QString::fromStdString("--input-ipc-server=" + socket),
                           QString::fromStdString(file)});
  }
  ~MpvProcess() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  bool started() { return process_.waitForStarted(5000); }
  bool WaitForEnd(int ms) {
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
  }

 private:
  QProcess process_;
};

// The test's own blocking client of mpv's socket.
class MpvControl {
 public:
  explicit MpvControl(const std::string& path) {
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path, path.data(), path.size());
      if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        fd_ = fd;
      } else {
        close(fd);
        usleep(50'000);
      }
    }
  }
  ~MpvControl() {
    if (fd_ >= 0) close(fd_);
  }
  bool connected() const { return fd_ >= 0; }

  // Runs `command` and returns mpv's reply (nothing on time-out).
  std::optional<json> Run(const json& command) {
    const int64_t id = ++request_id_;
    const std::string line = json{{"command", command}, {"request_id", id}}.dump() + "\n";
    if (send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
      return std::nullopt;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      size_t newline;
      while ((newline = pending_.find('\n')) != std::string::npos) {
        const json reply = json::parse(pending_.substr(0, newline), nullptr, false);
        pending_.erase(0, newline + 1);
        if (reply.is_object() && reply.value("request_id", int64_t{0}) == id) return reply;
      }
      pollfd wait{fd_, POLLIN, 0};
      if (poll(&wait, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t got = read(fd_, buffer, sizeof(buffer));
      if (got <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<size_t>(got));
    }
    return std::nullopt;
  }
  std::optional<double> Number(const char* property) {
    const std::optional<json> reply = Run({"get_property", property});
    if (!reply || !reply->contains("data") || !(*reply)["data"].is_number()) return std::nullopt;
    return (*reply)["data"].get<double>();
  }
  std::optional<bool> Flag(const char* property) {
    const std::optional<json> reply = Run({"get_property", property});
    if (!reply || !reply->contains("data") || !(*reply)["data"].is_boolean()) return std::nullopt;
    return (*reply)["data"].get<bool>();
  }

 private:
  int fd_ = -1;
  int64_t request_id_ = 0;
  std::string pending_;
};

struct Seen {
  PlayerReport report;
  std::optional<double> mpv_time_pos;  // read from mpv as the report came
};

class MpvLinuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    wav = TestWav();
    ASSERT_FALSE(wav.empty()) << "sox could not make the test's WAV";
  }

  std::unique_ptr<MpvProcess> StartMpv() {
    auto mpv = std::make_unique<MpvProcess>(socket, wav);
    EXPECT_TRUE(mpv->started()) << "mpv did not start";
    control = std::make_unique<MpvControl>(socket);
    EXPECT_TRUE(control->connected()) << "mpv's socket did not appear";
    // Playing from the file's start.
    EXPECT_TRUE(RunUntil([&] { return control->Number("time-pos").value_or(0) > 0; }));
    return mpv;
  }

  void CreateSource() {
    source = CreateMpvSource(socket);
    source->OnPlayersChanged = [this] { ++players_changed; };
    source->OnNotice = [this](const std::string& text) { notices.push_back(text); };
    source->OnReport = [this](const std::string& id, const PlayerReport& report) {
      EXPECT_EQ(id, "mpv:" + socket);
      Seen seen{report, std::nullopt};
      if (check_time_pos && control) seen.mpv_time_pos = control->Number("time-pos");
      seen_reports.push_back(seen);
    };
    source->Watch("mpv:" + socket);
  }

  std::optional<PlayStatus> Listed() {
    const std::vector<PlayerInfo> players = source->Players();
    if (players.empty()) return std::nullopt;
    return players[0].status;
  }

  // Waits for a report that passes `test`; it, if any.
  std::optional<Seen> WaitReport(const std::function<bool(const PlayerReport&)>& test,
                                 int limit_ms = 5000) {
    const size_t from = seen_reports.size();
    std::optional<Seen> found;
    RunUntil(
        [&] {
          for (size_t i = from; i < seen_reports.size() && !found; ++i) {
            if (test(seen_reports[i].report)) found = seen_reports[i];
          }
          return found.has_value();
        },
        limit_ms);
    return found;
  }

  QTemporaryDir folder;
  std::string socket = folder.filePath("mpv.sock").toStdString();
  std::string wav;
  std::unique_ptr<MpvControl> control;
  std::unique_ptr<MpvSource> source;
  int players_changed = 0;
  std::vector<std::string> notices;
  std::vector<Seen> seen_reports;
  bool check_time_pos = false;
};

double Seconds(const PlayerReport& report) {
  return static_cast<double>(report.position_us.value_or(-1'000'000'000)) / 1e6;
}

TEST_F(MpvLinuxTest, NothingListeningIsToldOnceAndMpvIsFoundWhenItStarts) {
  CreateSource();
  RunFor(2500);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("mpv is not listening on " + socket), std::string::npos) << notices[0];
  EXPECT_NE(notices[0].find("--input-ipc-server=" + socket), std::string::npos) << notices[0];
  EXPECT_FALSE(Listed());
  const auto mpv = StartMpv();
  EXPECT_TRUE(RunUntil([&] { return Listed() == PlayStatus::kPlaying; }, 3000));
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(MpvLinuxTest, PositionPauseSeeksAndSpeedAreFollowed) {
  const auto mpv = StartMpv();
  CreateSource();
  check_time_pos = true;
  ASSERT_TRUE(RunUntil([&] { return Listed() == PlayStatus::kPlaying; }));

  // Reports keep to mpv's own time-pos, at most four a second.
  seen_reports.clear();
  RunFor(2000);
  ASSERT_GE(seen_reports.size(), 4u);
  EXPECT_LE(seen_reports.size(), 9u);
  for (const Seen& seen : seen_reports) {
    ASSERT_TRUE(seen.mpv_time_pos);
    EXPECT_NEAR(Seconds(seen.report), *seen.mpv_time_pos, 0.25);
    EXPECT_EQ(seen.report.status, PlayStatus::kPlaying);
  }

  // The user pauses at the player: told, and the position holds.
  ASSERT_TRUE(control->Run({"set_property", "pause", true}));
  const std::optional<Seen> paused =
      WaitReport([](const PlayerReport& r) { return r.status == PlayStatus::kPaused; });
  ASSERT_TRUE(paused);
  EXPECT_EQ(Listed(), PlayStatus::kPaused);
  const double held = *control->Number("time-pos");
  RunFor(700);
  for (size_t i = 0; i < seen_reports.size(); ++i) {
    if (seen_reports[i].report.status == PlayStatus::kPaused) {
      EXPECT_NEAR(Seconds(seen_reports[i].report), held, 0.25);
    }
  }
  ASSERT_TRUE(control->Run({"set_property", "pause", false}));
  ASSERT_TRUE(WaitReport([](const PlayerReport& r) { return r.status == PlayStatus::kPlaying; }));

  // 60 s on and 30 s back: each told once mpv plays again, as a seek.
  const double before = *control->Number("time-pos");
  ASSERT_TRUE(control->Run({"seek", 60, "relative"}));
  std::optional<Seen> on = WaitReport([](const PlayerReport& r) { return r.seeked; });
  ASSERT_TRUE(on);
  EXPECT_NEAR(Seconds(on->report), before + 60, 0.5);
  EXPECT_NEAR(Seconds(on->report), *on->mpv_time_pos, 0.25);
  ASSERT_TRUE(control->Run({"seek", -30, "relative"}));
  std::optional<Seen> back = WaitReport([](const PlayerReport& r) { return r.seeked; });
  ASSERT_TRUE(back);
  EXPECT_NEAR(Seconds(back->report), before + 30, 0.5);
  EXPECT_NEAR(Seconds(back->report), *back->mpv_time_pos, 0.25);

  // Past 35 minutes: 64-bit microseconds.
  ASSERT_TRUE(control->Run({"seek", 2400, "absolute"}));
  std::optional<Seen> far = WaitReport([](const PlayerReport& r) { return r.seeked; });
  ASSERT_TRUE(far);
  EXPECT_GT(*far->report.position_us, int64_t{1} << 31);
  EXPECT_NEAR(Seconds(far->report), 2400, 0.5);

  // Speed 1.5: told at once, and the positions run at it.
  ASSERT_TRUE(control->Run({"set_property", "speed", 1.5}));
  const std::optional<Seen> faster =
      WaitReport([](const PlayerReport& r) { return r.rate == 1.5; });
  ASSERT_TRUE(faster);
  seen_reports.clear();
  RunFor(2000);
  ASSERT_GE(seen_reports.size(), 4u);
  const PlayerReport& first = seen_reports.front().report;
  const PlayerReport& last = seen_reports.back().report;
  for (const Seen& seen : seen_reports) {
    EXPECT_EQ(seen.report.rate, 1.5);
    EXPECT_NEAR(Seconds(seen.report), *seen.mpv_time_pos, 0.3);
  }
  // About 1.5 s of film for each second between the first and the last.
  EXPECT_GT(Seconds(last) - Seconds(first), 1.5 * 1.0);
}

TEST_F(MpvLinuxTest, CommandsFromTheSourceActOnMpv) {
  const auto mpv = StartMpv();
  CreateSource();
  ASSERT_TRUE(RunUntil([&] { return Listed() == PlayStatus::kPlaying; }));
  const std::string id = "mpv:" + socket;

  ASSERT_TRUE(source->Pause(id));
  EXPECT_TRUE(RunUntil([&] { return control->Flag("pause") == true; }));
  EXPECT_TRUE(RunUntil([&] { return Listed() == PlayStatus::kPaused; }));
  ASSERT_TRUE(source->Play(id));
  EXPECT_TRUE(RunUntil([&] { return control->Flag("pause") == false; }));
  EXPECT_TRUE(RunUntil([&] { return Listed() == PlayStatus::kPlaying; }));

  ASSERT_TRUE(source->Pause(id));
  ASSERT_TRUE(RunUntil([&] { return Listed() == PlayStatus::kPaused; }));
  // Past 35 minutes. Paused after a seek, mpv's time-pos without a sound
  // device lags by its null output's buffer (under 0.25 s).
  ASSERT_TRUE(source->SetPosition(id, 3'000'123'000));
  const std::optional<Seen> sought =
      WaitReport([](const PlayerReport& r) { return r.seeked; });
  ASSERT_TRUE(sought);
  EXPECT_NEAR(*control->Number("time-pos"), 3000.123, 0.25);
  EXPECT_NEAR(Seconds(sought->report), 3000.123, 0.25);

  ASSERT_TRUE(source->Stop(id));
  EXPECT_TRUE(RunUntil([&] { return control->Flag("idle-active") == true; }));
  EXPECT_TRUE(RunUntil([&] { return Listed() == PlayStatus::kStopped; }));
  EXPECT_FALSE(source->Play(id));  // nothing to play
  EXPECT_FALSE(source->Pause("mpv:/elsewhere"));
}

TEST_F(MpvLinuxTest, MpvQuittingAndStartingAgainIsFollowedAgain) {
  auto mpv = StartMpv();
  CreateSource();
  ASSERT_TRUE(RunUntil([&] { return Listed() == PlayStatus::kPlaying; }));
  const int changes = players_changed;
  control->Run({"quit"});
  EXPECT_TRUE(mpv->WaitForEnd(5000));
  EXPECT_TRUE(RunUntil([&] { return !Listed(); }));
  EXPECT_EQ(players_changed, changes + 1);
  EXPECT_FALSE(source->Pause("mpv:" + socket));
  RunFor(1500);  // tries again, quietly
  EXPECT_TRUE(notices.empty());

  control.reset();
  mpv = StartMpv();
  EXPECT_TRUE(RunUntil([&] { return Listed() == PlayStatus::kPlaying; }, 3000));
  EXPECT_TRUE(
      WaitReport([](const PlayerReport& r) { return r.status == PlayStatus::kPlaying; }, 3000));
  EXPECT_TRUE(notices.empty());
}

TEST_F(MpvLinuxTest, MpvKilledLeavesItsSocketBehindAndIsFollowedWhenItStartsAgain) {
  auto mpv = StartMpv();
  CreateSource();
  ASSERT_TRUE(RunUntil([&] { return Listed() == PlayStatus::kPlaying; }));
  control.reset();
  mpv.reset();  // SIGKILL: no shutdown, the socket's file stays, refusing
  EXPECT_TRUE(RunUntil([&] { return !Listed(); }));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(socket)));
  RunFor(1500);
  EXPECT_TRUE(notices.empty());
  mpv = StartMpv();
  EXPECT_TRUE(RunUntil([&] { return Listed() == PlayStatus::kPlaying; }, 3000));
  EXPECT_TRUE(notices.empty());
}

}  // namespace
}  // namespace follow::testing

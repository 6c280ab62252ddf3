/*
 * Runs mpv and VLC as child processes on the session bus they are given and, for mpv, speaks its
 * JSON IPC over a Unix socket. Start() launches mpv and Connect() retries until a position can be
 * read, so a constructed peer already answers. The mpv getters and setters go through Command(),
 * which shares one socket, one receive buffer and one request counter and blocks for its reply.
 * Quit() leaves the options and socket path in place for a later Start(). VLC gets process control
 * only.
 */
#include "tests/support/players/media_peers.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/failure.h"

namespace telvora::testing {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = std::chrono::seconds(15);
constexpr auto kReplyTimeout = std::chrono::seconds(5);

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

// The tone is written under another name and renamed once sox has ended with status 0, so an
// interrupted run leaves nothing that the check for an existing file would accept. sox's "repeat"
// counts the extra plays: 3600 seconds is 1 + 3599. Both 0 and 1 give one second.
std::string ToneFile(const std::string& path, int seconds) {
  if (FileExists(path)) return path;
  // This ending tells sox nothing about the format, hence the explicit "-t wav" below.
  const std::string partial = path + ".partial";
  ChildOptions options;
  // One second made and repeated: six times quicker than an hour of synth.
  options.argv = {"sox", "-n", "-r", "8000", "-b", "8", "-c", "1", "-t", "wav", partial, "synth",
                  "1", "sine", "440", "repeat", std::to_string(std::max(seconds - 1, 0))};
  ChildProcess sox(options);
  if (!sox.WaitForExit(std::chrono::seconds(60)) || !sox.status() || *sox.status() != 0 ||
      rename(partial.c_str(), path.c_str()) != 0) {
    throw base::Failure("sox could not write " + path);
  }
  chmod(path.c_str(), 0644);  // VLC reads it as another user
  return path;
}

std::string MpvMprisPlugin() {
  // A variable that is set but empty counts as unset.
  if (const char* given = std::getenv("TELVORA_MPV_MPRIS"); given && *given) return given;
  return "/usr/lib/mpv-mpris/mpris.so";
}

// --- mpv ---------------------------------------------------------------------

MpvPeer::MpvPeer(MpvOptions options)
    : options_(std::move(options)), socket_path_(options_.folder + "/mpv.sock") {
  Start();
}

MpvPeer::~MpvPeer() {
  Disconnect();
  process_.reset();
}

pid_t MpvPeer::pid() const { return process_ ? process_->pid() : -1; }

bool MpvPeer::running() { return process_ && process_->Running(); }

void MpvPeer::Start() {
  // Also reached when mpv has ended by itself: the old connection is then still open and is closed
  // before a new process starts.
  if (running()) return;
  Disconnect();
  // Clears the socket file of an earlier run; on a first start there is none and the failure does
  // not matter.
  unlink(socket_path_.c_str());
  std::vector<std::string> argv = {
      "mpv", "--no-config", options_.window ? "--force-window=yes" : "--no-video",
      // Xvfb has no GPU: the plain X11 output shows the window.
      options_.window ? "--vo=x11" : "--vo=null", "--ao=null",
      // With the null output's usual 200 ms buffer, time-pos moves in steps
      // of up to half a second on this file; with 50 ms, of about 35 ms.
      "--ao-null-buffer=0.05", "--no-terminal", "--idle=no",
      "--keep-open=yes",  // at the end it pauses instead of quitting
      "--script=" + MpvMprisPlugin(), "--input-ipc-server=" + socket_path_};
  if (options_.start_paused) argv.push_back("--pause");
  // After the defaults, since mpv lets a later option override an earlier one; the media file
  // stays last.
  argv.insert(argv.end(), options_.extra_arguments.begin(), options_.extra_arguments.end());
  argv.push_back(options_.media);
  ChildOptions child;
  child.argv = argv;
  // A home in the test's folder: nothing of mpv's lands in the user's.
  child.environment = {{"DBUS_SESSION_BUS_ADDRESS", options_.bus_address},
                       {"HOME", options_.folder},
                       {"XDG_CONFIG_HOME", options_.folder + "/config"}};
  child.log_path = options_.folder + "/mpv.log";
  process_ = std::make_unique<ChildProcess>(child);
  Connect();
}

void MpvPeer::Connect() {
  const auto deadline = Clock::now() + kStartTimeout;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // ">=" keeps room for the terminating NUL, which the copy below includes. With Linux's 108-byte
  // sun_path the longest path is 107 characters.
  if (socket_path_.size() >= sizeof address.sun_path) {
    throw base::Failure("mpv's socket path is too long: " + socket_path_);
  }
  std::memcpy(address.sun_path, socket_path_.c_str(), socket_path_.size() + 1);
  while (true) {
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) throw base::Failure(std::string("socket: ") + strerror(errno));
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
    // Each attempt takes a new socket, as one whose connect failed is not reliably usable again.
    // Setting -1 keeps Disconnect() from closing the same number twice if a throw follows.
    close(socket_);
    socket_ = -1;
    // Fails at once when mpv has died, instead of waiting out the whole start time.
    if (!process_->Running()) throw base::Failure("mpv ended at start (see its mpv.log)");
    if (Clock::now() >= deadline) throw base::Failure("mpv's IPC socket did not open");
    std::this_thread::sleep_for(milliseconds(20));
  }
  // Half a line from an earlier connection would otherwise be glued to the first reply of this
  // one.
  received_.clear();
  // mpv-mpris registers on the bus as mpv opens the file; the time-pos
  // answering means the file is open.
  while (true) {
    try {
      Command(R"(["get_property", "time-pos"])");
      return;
    } catch (const base::Failure&) {
      // The deadline is the one set before connecting, so both loops share the 15 s; a last
      // Command() begun just before it can add its own reply timeout.
      if (Clock::now() >= deadline) throw;
      std::this_thread::sleep_for(milliseconds(20));
    }
  }
}

void MpvPeer::Disconnect() {
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
}

std::string MpvPeer::Command(const std::string& json_array) {
  if (socket_ < 0) throw base::Failure("mpv is not running");
  // Ids are not reused, even across restarts, so a late reply to a command that timed out cannot
  // be taken for the answer to a newer one.
  const int64_t id = next_request_++;
  const std::string line =
      R"({"command": )" + json_array + R"(, "request_id": )" + std::to_string(id) + "}\n";
  // MSG_NOSIGNAL turns a closed connection into an error here; without it SIGPIPE could end the
  // test program. A partial send counts as a failure too.
  if (send(socket_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
    throw base::Failure("mpv's IPC: the command could not be sent");
  }
  const auto deadline = Clock::now() + kReplyTimeout;
  while (true) {
    // Events and other replies come on the same socket: skip them.
    for (size_t end; (end = received_.find('\n')) != std::string::npos;) {
      const QByteArray text = QByteArray::fromStdString(received_.substr(0, end));
      // Removed before it is looked at, so a skipped line is not met again. An unfinished line
      // stays in the buffer until a later recv completes it.
      received_.erase(0, end + 1);
      const QJsonObject reply = QJsonDocument::fromJson(text).object();
      // A line without a request_id reads as -1, which no request has, since they count up from 1.
      if (reply.value(QStringLiteral("request_id")).toInteger(-1) != id) continue;
      const QString error = reply.value(QStringLiteral("error")).toString();
      if (error != QStringLiteral("success")) {
        throw base::Failure("mpv's IPC: " + json_array + ": " + error.toStdString());
      }
      // QJsonDocument holds only an object or an array at the top, so a bare number or boolean
      // needs an object around it to be turned into text.
      QJsonObject holder;
      holder.insert(QStringLiteral("d"), reply.value(QStringLiteral("data")));
      // The value alone, as JSON text: {"d":VALUE} less the wrapping.
      const QByteArray wrapped = QJsonDocument(holder).toJson(QJsonDocument::Compact);
      // The prefix {"d": is 5 bytes and the closing brace 1: {"d":12.5} has 10 bytes, so 4 are
      // taken from offset 5, giving 12.5.
      return wrapped.mid(5, wrapped.size() - 6).toStdString();
    }
    // Worked out anew on each pass, so a steady stream of events cannot stretch the reply timeout.
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    pollfd waiting{socket_, POLLIN, 0};
    if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
      throw base::Failure("mpv's IPC: no reply to " + json_array);
    }
    char chunk[4096];
    const ssize_t got = recv(socket_, chunk, sizeof chunk, 0);
    if (got <= 0) throw base::Failure("mpv's IPC closed");
    received_.append(chunk, static_cast<size_t>(got));
  }
}

int64_t MpvPeer::TimePosUs() {
  const std::string seconds = Command(R"(["get_property", "time-pos"])");
  // mpv answers in seconds with a fraction: 1.25 becomes 1250000. Rounding avoids losing a
  // microsecond to binary fractions.
  return static_cast<int64_t>(std::llround(std::stod(seconds) * 1e6));
}

bool MpvPeer::Paused() { return Command(R"(["get_property", "pause"])") == "true"; }

double MpvPeer::Speed() { return std::stod(Command(R"(["get_property", "speed"])")); }

void MpvPeer::SetPause(bool paused) {
  Command(std::string(R"(["set_property", "pause", )") + (paused ? "true" : "false") + "]");
}

void MpvPeer::Seek(double seconds) {
  // std::to_string writes six decimals (60 becomes 60.000000), so a target is passed on to the
  // microsecond.
  Command(R"(["seek", )" + std::to_string(seconds) + R"(, "absolute+exact"])");
}

void MpvPeer::SetSpeed(double speed) {
  Command(R"(["set_property", "speed", )" + std::to_string(speed) + "]");
}

void MpvPeer::Quit() {
  if (!running()) return;
  try {
    Command(R"(["quit"])");
  } catch (const base::Failure&) {
    // It may close the socket before it answers.
  }
  Disconnect();
  // The end of the process is what counts, not the reply. The ended ChildProcess is kept, so
  // running() turns false and Start() can replace it.
  if (!process_->WaitForExit(std::chrono::seconds(5))) process_->Stop();
}

// --- VLC ---------------------------------------------------------------------

std::optional<std::string> VlcUser() {
  if (getuid() != 0) return "";  // not root: VLC runs as the test's user
  const char* given = std::getenv("TELVORA_TEST_USER");
  const std::string name = given && *given ? given : "telvora-test";
  // nullopt (no such user) differs from the empty string above, which means that no change of user
  // is needed.
  if (!LookUpUser(name)) return std::nullopt;
  return name;
}

VlcPeer::VlcPeer(const VlcOptions& options) {
  ChildOptions child;
  // --no-one-instance keeps VLC from handing the file to another running VLC; --play-and-pause
  // makes it pause at the end of the file.
  child.argv = {"vlc", "--intf=dummy", "--control=dbus", "--no-video", "--aout=dummy",
                "--no-one-instance", "--play-and-pause", options.media};
  child.environment = {{"DBUS_SESSION_BUS_ADDRESS", options.bus_address}};
  child.log_path = options.folder + "/vlc.log";
  // Left unset for an empty name, so the child keeps the test's own user.
  if (!options.user.empty()) child.user = options.user;
  // Nothing here waits for VLC to appear on the bus: a test must do so before it calls the player.
  process_ = std::make_unique<ChildProcess>(child);
}

VlcPeer::~VlcPeer() { Stop(); }

void VlcPeer::Stop() {
  if (process_) process_->Stop();
}

bool VlcPeer::running() { return process_ && process_->Running(); }

}  // namespace telvora::testing

/*
 * Runs a dbus-daemon of the test's own from settings written into a folder. Start() hands the
 * daemon one end of a pipe and returns once a full address line has come back, so clients can
 * connect right after it. Whether daemon_ is set is the running state: Start() does nothing while
 * it is, Stop() nothing while it is not. The address depends on the folder alone and so outlives
 * restarts.
 */
#include "tests/support/players/private_session_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "base/failure.h"

namespace telvora::testing {

namespace {

constexpr int kAddressFd = 3;  // the daemon's --print-address descriptor

// A session bus that every local user may use, listening on `socket_path`.
std::string BusSettings(const std::string& socket_path) {
  // EXTERNAL identifies a client by its socket credentials; the policy then admits every user and
  // lets them own any name and send to any destination.
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <listen>unix:path=" + socket_path + "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow user=\"*\"/>\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

// A pipe whose ends close themselves.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int ends[2];
    // Close-on-exec keeps both ends out of other programs the test starts; the daemon gets its end
    // through pass_fd.
    if (pipe2(ends, O_CLOEXEC) != 0) throw base::Failure(std::string("pipe: ") + strerror(errno));
    read_end = ends[0];
    write_end = ends[1];
  }
  ~Pipe() {
    // -1 marks an end that was already closed by hand, as Start() does with the write end.
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
};

}  // namespace

std::string MakeTestFolder(const std::string& stem) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
  // mkdtemp replaces the X's in place, so afterwards the pattern is the folder's real name.
  if (!mkdtemp(pattern.data())) throw base::Failure("mkdtemp " + pattern + ": " + strerror(errno));
  // mkdtemp makes the folder for its owner only; another user must be able to enter it to reach
  // the bus socket.
  if (chmod(pattern.c_str(), 0755) != 0) throw base::Failure("chmod " + pattern);
  return pattern;
}

PrivateSessionBus::PrivateSessionBus(const std::string& folder)
    : folder_(folder), socket_path_(folder + "/bus"), address_("unix:path=" + socket_path_) {
  // The result is ignored because the folder usually exists already.
  mkdir(folder_.c_str(), 0755);
  // The temporary stream closes at the end of this statement, so the settings are on disk before
  // the daemon reads them.
  std::ofstream(folder_ + "/bus.conf") << BusSettings(socket_path_);
  Start();
}

PrivateSessionBus::~PrivateSessionBus() { Stop(); }

void PrivateSessionBus::Start() {
  if (daemon_) return;
  unlink(socket_path_.c_str());  // a socket left by the daemon before
  Pipe address_pipe;
  ChildOptions options;
  options.argv = {"dbus-daemon", "--nofork", "--config-file=" + folder_ + "/bus.conf",
                  "--print-address=" + std::to_string(kAddressFd)};
  options.log_path = folder_ + "/dbus-daemon.log";
  options.pass_fd = ChildOptions::PassedFd{address_pipe.write_end, kAddressFd};
  daemon_ = std::make_unique<ChildProcess>(options);
  // While the test held this end open, the read below would not see the pipe end if the daemon
  // died, and would wait out the full 10 s.
  close(address_pipe.write_end);
  address_pipe.write_end = -1;

  // The daemon prints its address once it listens.
  std::string printed;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (printed.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd waiting{address_pipe.read_end, POLLIN, 0};
    if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) break;
    char chunk[256];
    const ssize_t got = read(address_pipe.read_end, chunk, sizeof chunk);
    if (got <= 0) break;
    printed.append(chunk, static_cast<size_t>(got));
  }
  // Timeout, end of pipe and read error all leave the loop the same way; only a complete line
  // counts as started.
  if (printed.find('\n') == std::string::npos) {
    // Ends the daemon and makes running() false, so Start() may be tried again.
    daemon_.reset();
    throw base::Failure("dbus-daemon did not start (see " + folder_ + "/dbus-daemon.log)");
  }
}

void PrivateSessionBus::Stop() {
  if (!daemon_) return;
  daemon_->Stop();
  daemon_.reset();
}

}  // namespace telvora::testing

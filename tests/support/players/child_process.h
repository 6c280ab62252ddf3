#pragma once
// A program a test starts and owns: ended (SIGTERM, then SIGKILL) when the
// object goes, so a failing test leaves no stray process behind. Where
// $TELVORA_CHILD_PIDS names a file, each start adds "<pid> <program>" to it
// so that a runner can end what a crashed test left (tools/mpris-test.sh).
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace telvora::testing {

struct ChildOptions {
  std::vector<std::string> argv;  // argv[0] is looked up in PATH
  // Added to (or replacing in) the test's own environment.
  std::vector<std::pair<std::string, std::string>> environment;
  // Its standard output and error go here (appended); /dev/null if empty.
  std::string log_path;
  // Run as this user (the test must be root): its uid, gid and HOME.
  std::optional<std::string> user;
  // One more descriptor for the child: `fd` of the test's, given to the
  // child as number `as` (e.g. a pipe for dbus-daemon --print-address=3).
  struct PassedFd {
    int fd;
    int as;
  };
  std::optional<PassedFd> pass_fd;
};

class ChildProcess {
 public:
  // Starts it; raises base::Failure if it cannot be started.
  explicit ChildProcess(const ChildOptions& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool Running();
  // Waits for it to end by itself; false if it still runs after `timeout`.
  bool WaitForExit(std::chrono::milliseconds timeout);
  // SIGTERM, then SIGKILL after `grace`; waits for it either way.
  void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));
  // Its exit status once ended (as waitpid gives it).
  std::optional<int> status() const { return status_; }

 private:
  bool Reap(bool block);

  pid_t pid_ = -1;
  std::optional<int> status_;
};

// The user's uid and gid, or nullopt if there is no such user.
struct UserIds {
  uid_t uid;
  gid_t gid;
  std::string home;
};
std::optional<UserIds> LookUpUser(const std::string& name);

}  // namespace telvora::testing

/*
 * Starts a program as a child process, optionally as another user, and ends it no later than the
 * destructor. The constructor prepares environment, arguments and descriptors, forks, and lets the
 * child rearrange itself before exec. From then on every question about the child goes through
 * Reap, which records the exit status in status_; Running, WaitForExit and Stop are built on it.
 */
#include "tests/support/players/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <map>
#include <thread>

#include "base/failure.h"

extern char** environ;

namespace telvora::testing {

namespace {

// Keyed by name, so a value in extra replaces the inherited one, and the last of repeated names
// wins.
std::vector<std::string> MergedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // Split at the first '=' only: A=b=c gives the name A and the value b=c.
    const size_t equals = text.find('=');
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : extra) merged[name] = value;
  std::vector<std::string> lines;
  for (const auto& [name, value] : merged) lines.push_back(name + "=" + value);
  return lines;
}

// The pointers lead into texts, which must stay alive and unchanged while they are used; exec
// needs the closing null.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::optional<UserIds> LookUpUser(const std::string& name) {
  const passwd* entry = getpwnam(name.c_str());
  if (!entry) return std::nullopt;
  return UserIds{entry->pw_uid, entry->pw_gid, entry->pw_dir ? entry->pw_dir : "/"};
}

ChildProcess::ChildProcess(const ChildOptions& options) {
  if (options.argv.empty()) throw base::Failure("ChildProcess: no program");
  std::optional<UserIds> user;
  auto extra = options.environment;
  if (options.user) {
    user = LookUpUser(*options.user);
    if (!user) throw base::Failure("ChildProcess: no user " + *options.user);
    // Added after the caller's own entries, so these win the merge if it set the same names.
    extra.emplace_back("HOME", user->home);
    extra.emplace_back("USER", *options.user);
    extra.emplace_back("LOGNAME", *options.user);
  }
  // Everything the child needs is made before fork: after it, only
  // async-signal-safe calls.
  std::vector<std::string> environment = MergedEnvironment(extra);
  std::vector<std::string> arguments = options.argv;
  std::vector<char*> envp = Pointers(environment);
  std::vector<char*> argv = Pointers(arguments);
  const std::string log = options.log_path.empty() ? "/dev/null" : options.log_path;
  // Close-on-exec does not carry over to the dup2 copies, so those stay open in the program while
  // this descriptor goes.
  const int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log_fd < 0) throw base::Failure("ChildProcess: cannot open " + log + ": " + strerror(errno));
  if (user && fchown(log_fd, user->uid, user->gid) != 0) {
    close(log_fd);
    throw base::Failure("ChildProcess: cannot hand " + log + " to " + *options.user);
  }
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null_fd < 0) {
    close(log_fd);
    throw base::Failure("ChildProcess: cannot open /dev/null");
  }

  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);  // its own group: a signal to the test's group does not reach it
    dup2(null_fd, STDIN_FILENO);
    dup2(log_fd, STDOUT_FILENO);
    dup2(log_fd, STDERR_FILENO);
    if (options.pass_fd) {
      // dup2 leaves the copy open across exec; a descriptor already at its
      // number only needs close-on-exec cleared.
      if (options.pass_fd->fd == options.pass_fd->as) {
        fcntl(options.pass_fd->fd, F_SETFD, 0);
      } else if (dup2(options.pass_fd->fd, options.pass_fd->as) < 0) {
        _exit(126);
      }
    }
    if (user) {
      // Groups and gid go first: once setuid has given up root, the process may no longer change
      // them.
      if (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0) _exit(126);
      if (chdir(user->home.c_str()) != 0 && chdir("/") != 0) _exit(126);
    }
    execvpe(argv[0], argv.data(), envp.data());
    // Reached only if exec failed. The parent gets no exception for that, just exit status 127, or
    // 126 for a failed step above.
    _exit(127);
  }
  // Saved first, since close may overwrite errno.
  const int fork_errno = errno;
  close(log_fd);
  close(null_fd);
  if (pid_ < 0) throw base::Failure(std::string("ChildProcess: fork: ") + strerror(fork_errno));
  // For the test runner, which ends what a crashed test left running.
  if (const char* list = std::getenv("TELVORA_CHILD_PIDS"); list && *list) {
    // Without a slash, npos + 1 wraps to 0 and the whole name is taken.
    const std::string program = options.argv[0].substr(options.argv[0].rfind('/') + 1);
    std::ofstream(list, std::ios::app) << pid_ << ' ' << program.substr(0, 15) << '\n';
  }
}

ChildProcess::~ChildProcess() { Stop(); }

// True means there is no child left to wait for. waitpid hands out a status once, so later calls
// answer from status_.
bool ChildProcess::Reap(bool block) {
  if (status_) return true;
  if (pid_ <= 0) return true;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (done == pid_) {
    status_ = status;
    return true;
  }
  // ECHILD means the child was already collected elsewhere: it counts as gone, though status_
  // stays empty.
  return done < 0 && errno == ECHILD;
}

bool ChildProcess::Running() { return !Reap(false); }

bool ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Running()) {
    // Tested after Running, so even a zero timeout looks at the child once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
  // Until it is reaped, the child's pid cannot be reused, so a signal sent after this check cannot
  // hit another process.
  if (!Running()) return;
  kill(pid_, SIGTERM);
  if (WaitForExit(grace)) return;
  kill(pid_, SIGKILL);
  Reap(true);
}

}  // namespace telvora::testing

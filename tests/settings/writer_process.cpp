/*
 * Starts the settings_writer program that lies beside this test program and lets a test poll it,
 * wait for it or kill it. Windows works through a process handle, other systems through
 * posix_spawn and waitpid. Both report -1 for a writer that never started or was killed. Calls
 * that collect the end of the process record it in Process, which later calls consult.
 */
#include "tests/settings/writer_process.h"

#ifdef _WIN32
#include <windows.h>

#include "tests/support/win32/child_process.h"
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

extern char** environ;
#endif

namespace settings_testing {

#ifdef _WIN32

struct WriterProcess::Process {
  explicit Process(const std::vector<std::string>& arguments)
      : child(telvora::testing::OwnFolder() + "settings_writer.exe", arguments) {}
  telvora::testing::ChildProcess child;
  bool killed = false;
};

WriterProcess::WriterProcess(const std::vector<std::string>& arguments)
    : process_(std::make_unique<Process>(arguments)) {}
WriterProcess::~WriterProcess() = default;

bool WriterProcess::started() const { return process_->child.started(); }

bool WriterProcess::Running() {
  return started() && WaitForSingleObject(process_->child.handle(), 0) == WAIT_TIMEOUT;
}

void WriterProcess::Kill() {
  if (!Running()) return;
  TerminateProcess(process_->child.handle(), 255);
  WaitForSingleObject(process_->child.handle(), INFINITE);
  // Set just when Kill found the process running, so one that had already finished keeps its own
  // exit code for Wait.
  process_->killed = true;
}

int WriterProcess::Wait() {
  if (!started()) return -1;
  WaitForSingleObject(process_->child.handle(), INFINITE);
  if (process_->killed) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process_->child.handle(), &code);
  return static_cast<int>(code);
}

#else

namespace {

std::string OwnFolder() {
  char path[PATH_MAX] = {};
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  const std::string file(path, length > 0 ? static_cast<size_t>(length) : 0);
  // Keeps the last slash: "/a/b/tests" gives "/a/b/". If readlink fails, the name is empty, npos +
  // 1 wraps to 0 and the result is empty too.
  return file.substr(0, file.find_last_of('/') + 1);
}

}  // namespace

struct WriterProcess::Process {
  pid_t pid = -1;
  // True once waitpid has collected the process. The system may then reuse the pid, so nothing may
  // signal or await it again.
  bool ended = false;
  int status = 0;
};

WriterProcess::WriterProcess(const std::vector<std::string>& arguments)
    : process_(std::make_unique<Process>()) {
  const std::string program = OwnFolder() + "settings_writer";
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, which must stay unchanged until the spawn
  // returns.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0) {
    process_->pid = pid;
  }
}

WriterProcess::~WriterProcess() { Kill(); }

bool WriterProcess::started() const { return process_->pid > 0; }

bool WriterProcess::Running() {
  if (!started() || process_->ended) return false;
  if (::waitpid(process_->pid, &process_->status, WNOHANG) == process_->pid) {
    process_->ended = true;
  }
  return !process_->ended;
}

void WriterProcess::Kill() {
  if (!Running()) return;
  ::kill(process_->pid, SIGKILL);
  Wait();
}

int WriterProcess::Wait() {
  if (!started()) return -1;
  if (!process_->ended) {
    // A signal can interrupt the wait before the child ends, so EINTR means try again.
    while (::waitpid(process_->pid, &process_->status, 0) < 0 && errno == EINTR) {
    }
    process_->ended = true;
  }
  return WIFEXITED(process_->status) ? WEXITSTATUS(process_->status) : -1;
}

#endif

}  // namespace settings_testing

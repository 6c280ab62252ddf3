// GoogleTest's main on an X screen of the program's own: a private Xvfb
// with the Composite extension (the shared test screen has none), so that
// a test can start a compositing manager on it without touching others.
#include <gtest/gtest.h>

#include <QApplication>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

class OwnScreen {
 public:
  OwnScreen() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return;
    const std::string fd = std::to_string(pipe_fds[1]);
    char program[] = "Xvfb";
    char displayfd[] = "-displayfd";
    char screen[] = "-screen";
    char zero[] = "0";
    char size[] = "1024x768x24";
    char composite[] = "+extension";
    char composite_name[] = "Composite";
    char nolisten[] = "-nolisten";
    char tcp[] = "tcp";
    std::string fd_arg = fd;
    char* argv[] = {program, displayfd, fd_arg.data(), screen, zero, size, composite,
                    composite_name, nolisten, tcp, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    const int spawned = posix_spawnp(&pid_, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (spawned != 0) {
      pid_ = -1;
      close(pipe_fds[0]);
      return;
    }
    // Xvfb writes its display number once it takes connections.
    char number[16] = {};
    ssize_t got;
    do {
      got = read(pipe_fds[0], number, sizeof(number) - 1);
    } while (got < 0 && errno == EINTR);
    close(pipe_fds[0]);
    if (got <= 0) return;
    display_ = ":" + std::string(number, static_cast<size_t>(got));
    while (!display_.empty() && (display_.back() == '\n' || display_.back() == ' ')) {
      display_.pop_back();
    }
  }
  ~OwnScreen() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  OwnScreen(const OwnScreen&) = delete;
  OwnScreen& operator=(const OwnScreen&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  OwnScreen screen;
  if (screen.display().empty()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  setenv("DISPLAY", screen.display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  int result = 0;
  {
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}

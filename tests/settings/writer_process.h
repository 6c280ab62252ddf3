#pragma once
// The settings writer (settings_writer_main.cpp) started as a process of
// its own, beside this test program, on either system.
#include <memory>
#include <string>
#include <vector>

namespace settings_testing {

class WriterProcess {
 public:
  explicit WriterProcess(const std::vector<std::string>& arguments);
  ~WriterProcess();  // ends it by force if it still runs
  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;

  bool started() const;
  // Whether it has not ended yet (never blocks).
  bool Running();
  // Ends it at once, as a crash or a power cut would (SIGKILL,
  // TerminateProcess), and waits until it is gone.
  void Kill();
  // Waits for its end: its exit code, or -1 when it was killed.
  int Wait();

 private:
  struct Process;
  std::unique_ptr<Process> process_;
};

}  // namespace settings_testing

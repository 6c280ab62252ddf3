#pragma once
// Programs started by a test as processes of their own, with a UTF-8 command
// line that reaches them whole (through the wide entry points).
#include <windows.h>

#include <string>
#include <vector>

namespace telvora::testing {

// A started program; ended by force if the test leaves it running.
class ChildProcess {
 public:
  // `program` with `arguments` (each one quoted), in `current_folder` (""
  // for this process's own). With `output` set, what the program writes to
  // its standard output and error goes to that handle.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& current_folder = {}, HANDLE output = nullptr);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return info_.hProcess != nullptr; }
  HANDLE handle() const { return info_.hProcess; }
  DWORD id() const { return info_.dwProcessId; }

 private:
  PROCESS_INFORMATION info_{};
};

struct FinishedProgram {
  bool finished = false;  // started and ended within the time limit
  DWORD exit_code = 0;
  std::string output;  // standard output and error, as written
};

// Runs `program` to its end, for at most `limit_ms`.
FinishedProgram RunToEnd(const std::string& program, const std::vector<std::string>& arguments,
                         DWORD limit_ms = 20000);

// The folder of this test program, with its trailing separator.
std::string OwnFolder();

}  // namespace telvora::testing

/*
 * Starts Windows programs from UTF-8 arguments and collects what they print. ChildProcess owns the
 * process handle and ends a program that is still running when it is destroyed. RunToEnd() builds
 * on it: it reads a pipe until the writers are gone, then waits for the exit code.
 */
#include "tests/support/win32/child_process.h"

#include "ui/win32/scoped_handles.h"
#include "ui/win32/text_encoding.h"

namespace telvora::testing {

namespace {

using ui::win32::Utf8ToWide;

// Quoted for CommandLineToArgvW: backslashes are literal except before a
// quote, so only a run of them ending the argument is doubled. The tests'
// arguments hold no quotes of their own.
std::wstring Quoted(const std::string& argument) {
  std::wstring quoted = L"\"" + Utf8ToWide(argument);
  const size_t last = quoted.find_last_not_of(L'\\');
  quoted.append(quoted.size() - 1 - last, L'\\');
  return quoted + L"\"";
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& current_folder, HANDLE output) {
  std::wstring command = Quoted(program);
  for (const std::string& argument : arguments) command += L" " + Quoted(argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  if (output != nullptr) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
  }
  const std::wstring folder = Utf8ToWide(current_folder);
  // CreateProcessW may write into the command line, so it gets a mutable buffer. Handles are
  // inherited only when there is an output handle to pass on.
  if (CreateProcessW(Utf8ToWide(program).c_str(), command.data(), nullptr, nullptr,
                     output != nullptr ? TRUE : FALSE, 0, nullptr,
                     folder.empty() ? nullptr : folder.c_str(), &startup, &info_)) {
    CloseHandle(info_.hThread);
  } else {
    // Zeroed so that started() is false and the destructor has nothing to close.
    info_ = {};
  }
}

ChildProcess::~ChildProcess() {
  if (info_.hProcess == nullptr) return;
  // A zero wait only asks whether it still runs. TerminateProcess returns before the process is
  // gone, hence the second wait.
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hProcess);
}

FinishedProgram RunToEnd(const std::string& program, const std::vector<std::string>& arguments,
                         DWORD limit_ms) {
  FinishedProgram result;
  SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (CreatePipe(&read_end, &write_end, &inherited, 0) == FALSE) return result;
  const ui::win32::ScopedKernelHandle reader(read_end);
  ui::win32::ScopedKernelHandle writer(write_end);
  // Only the child's copy of the write end may be inherited.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  ChildProcess child(program, arguments, {}, writer.get());
  // The pipe ends once the child's copy of the write end is gone too.
  writer.reset();
  if (!child.started()) return result;
  char buffer[4096];
  DWORD got = 0;
  // Read before waiting for the exit: a program that fills the pipe would block on its write and
  // never end.
  while (ReadFile(reader.get(), buffer, sizeof(buffer), &got, nullptr) != FALSE && got > 0) {
    result.output.append(buffer, got);
  }
  // On a timeout `finished` stays false, the output so far is returned and the destructor of
  // `child` ends the program.
  if (WaitForSingleObject(child.handle(), limit_ms) != WAIT_OBJECT_0) return result;
  result.finished = GetExitCodeProcess(child.handle(), &result.exit_code) != FALSE;
  return result;
}

std::string OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer size means the path was cut off, so the buffer is doubled and
    // the call repeated.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::string file = ui::win32::WideToUtf8(path);
  return file.substr(0, file.find_last_of('\\') + 1);
}

}  // namespace telvora::testing

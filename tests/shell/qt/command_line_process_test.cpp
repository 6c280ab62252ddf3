// The Linux program started with --help, --version or an option it does
// not know, as a user starts it from a terminal: it answers on its standard
// output (a refusal on its standard error) and ends, with no display needed
// and no window shown.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "shell/command_line.h"

namespace {

struct Finished {
  int exit_code = -1;
  std::string output;
};

// Runs the program with no display, for at most 20 s; `redirect` picks
// which stream the test reads.
Finished RunProgram(const std::string& arguments, const std::string& redirect) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 '" TELVORA_PROGRAM
                              "' " + arguments + " " + redirect;
  Finished finished;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return finished;
  std::array<char, 4096> buffer{};
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    finished.output.append(buffer.data(), n);
  }
  const int status = pclose(pipe);
  if (WIFEXITED(status)) finished.exit_code = WEXITSTATUS(status);
  return finished;
}

TEST(LinuxCommandLine, AnswersWithoutADisplayAndEnds) {
  const struct {
    const char* arguments;
    const char* redirect;
    std::string output;
    int exit_code;
  } cases[] = {
      {"--help", "2>/dev/null", telvora::HelpText(), 0},
      {"--version", "2>/dev/null", telvora::VersionText(), 0},
      {"film.srt --version", "2>/dev/null", telvora::VersionText(), 0},
      // Refused on the standard error; nothing on the standard output.
      {"-x.srt", "2>&1 >/dev/null", "Unknown option '-x.srt'. Try 'telvora --help'.\n", 2},
      {"-x.srt", "2>/dev/null", "", 2},
      {"--bogus --help", "2>&1 >/dev/null", "Unknown option '--bogus'. Try 'telvora --help'.\n",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arguments) + " " + c.redirect);
    const Finished finished = RunProgram(c.arguments, c.redirect);
    EXPECT_EQ(finished.exit_code, c.exit_code);
    EXPECT_EQ(finished.output, c.output);
  }
}

}  // namespace

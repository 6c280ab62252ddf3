#include <iostream>
#include <string>
#include <vector>

#include "cli/cue_tool.h"
#ifdef _WIN32
#include "ui/win32/command_line.h"
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
  // The wide command line: paths outside the ANSI code page arrive whole.
  const std::vector<std::string> args = ui::win32::CommandLineArguments();
#else
  const std::vector<std::string> args(argv + 1, argv + argc);
#endif
  return telvora::cli::Main(args, std::cout, std::cerr);
}

/*
 * Lets the shell split the process's wide command line, then converts each argument after the
 * first to UTF-8.
 */
#include "ui/win32/command_line.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>

#include "ui/win32/system_failure.h"
#include "ui/win32/text_encoding.h"

namespace ui::win32 {

std::vector<std::string> CommandLineArguments() {
  int count = 0;
  // The array is a single block, freed by LocalFree even if a push_back throws.
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  if (!arguments) RaiseLastError("CommandLineToArgvW");
  std::vector<std::string> utf8;
  for (int i = 1; i < count; ++i) utf8.push_back(WideToUtf8(arguments.get()[i]));
  return utf8;
}

}  // namespace ui::win32

#pragma once
// The program's command line as the system holds it (UTF-16), in UTF-8,
// without the program's own name: a path outside the ANSI code page
// arrives whole.
#include <string>
#include <vector>

namespace ui::win32 {

std::vector<std::string> CommandLineArguments();

}  // namespace ui::win32

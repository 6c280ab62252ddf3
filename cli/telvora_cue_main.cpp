#include <iostream>
#include <string>
#include <vector>

#include "cli/cue_tool.h"

#ifdef _WIN32
#include <windows.h>

// The wide arguments, so a path outside the ANSI code page arrives whole,
// in UTF-8 as the tool takes every text.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the terminating NUL
    args.push_back(std::move(utf8));
  }
  return telvora::cli::Main(args, std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return telvora::cli::Main(args, std::cout, std::cerr);
}
#endif

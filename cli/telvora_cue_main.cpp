#include <iostream>
#include <string>
#include <vector>

#include "cli/cue_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return telvora::cli::Main(args, std::cout, std::cerr);
}

// Opens one script as the program's Open does (read, decode, parse) and
// exits: the child whose CPU time and peak memory reading_bench measures.
#include <cstdio>
#include <exception>

#include "base/failure.h"
#include "playback/loaded_script.h"
#include "playback/virtual_host.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: read_script FILE\n", stderr);
    return 2;
  }
  telvora::VirtualHost host;
  telvora::LoadedScript script;
  try {
    script.Load(host, argv[1]);
  } catch (const base::Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return script.Count() > 0 ? 0 : 1;
}

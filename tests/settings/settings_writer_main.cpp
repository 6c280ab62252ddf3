// A program of its own that writes the settings file, so the tests can run
// two writers at once and kill one in the middle of a write.
//   settings_writer big PATH MEBIBYTES    one file that takes a while to write
//   settings_writer loop PATH NAME COUNT  COUNT versions, each read, changed
//                                         and saved as the program does
// Exit codes: 0 done, 2 bad arguments, 3 a version read was not whole,
// 4 a write failed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/failure.h"
#include "settings/file_system.h"
#include "settings/settings_file.h"
#include "tests/settings/writer_versions.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "big" && argc == 4) {
      const size_t mebibytes = std::strtoul(argv[3], nullptr, 10);
      settings::ReplaceFileAtomically(argv[2], std::string(mebibytes << 20, 'n'));
      return 0;
    }
    if (mode == "loop" && argc == 5) {
      const std::string path = argv[2];
      const std::string name = argv[3];
      const int count = std::atoi(argv[4]);
      for (int version = 0; version < count; ++version) {
        settings::LoadedSettings loaded = settings::LoadSettings(path);
        if (!loaded.notices.empty()) {
          std::fprintf(stderr, "%s\n", loaded.notices.front().c_str());
          return 3;
        }
        settings_testing::WriteVersion(loaded.document, name, version);
        settings::SaveSettings(path, loaded.document);
      }
      return 0;
    }
  } catch (const base::Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 4;
  }
  std::fprintf(stderr, "usage: settings_writer big PATH MEBIBYTES | loop PATH NAME COUNT\n");
  return 2;
}

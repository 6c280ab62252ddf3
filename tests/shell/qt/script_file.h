#pragma once
// A script written to a folder of its own under /tmp (the open dialog lists
// it at once), removed with the folder at the end of the test.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace qt_test {

// Cues over an hour apart: nothing moves on by itself during a test.
inline constexpr char kSlowScript[] = "{100000}{100010}A\n{200000}{200010}B\n";

class ScriptFile {
 public:
  ScriptFile(const std::string& name, const std::string& contents) {
    char folder_name[] = "/tmp/telvora-qt-XXXXXX";
    if (mkdtemp(folder_name) != nullptr) folder = folder_name;
    path = folder + "/" + name;
    std::ofstream(path) << contents;
  }
  ~ScriptFile() {
    std::remove(path.c_str());
    rmdir(folder.c_str());
  }
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  std::string folder;
  std::string path;
};

}  // namespace qt_test

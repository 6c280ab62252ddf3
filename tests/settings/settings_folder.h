#pragma once
// A fresh folder for a settings test, removed with all it holds, and the
// whole-file reads and writes the checks use (std::filesystem, UTF-8
// names on every system).
#include <filesystem>
#include <string>

namespace settings_testing {

std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);

class SettingsFolder {
 public:
  SettingsFolder();
  ~SettingsFolder();
  SettingsFolder(const SettingsFolder&) = delete;
  SettingsFolder& operator=(const SettingsFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // `name` inside the folder, in UTF-8.
  std::string File(const std::string& name) const { return Utf8(path_ / PathFromUtf8(name)); }

 private:
  std::filesystem::path path_;
};

// Plain writes and reads that do not go through the code under test.
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);

}  // namespace settings_testing

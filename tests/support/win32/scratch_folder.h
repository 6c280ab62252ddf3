#pragma once
// Folders and files for the Windows tests, named in UTF-8 like every text of
// the program, so a test can put a script where the ANSI code page cannot
// name it.
#include <string>
#include <vector>

namespace telvora::testing {

// A fresh folder in the temporary folder, removed with the files put there.
// Its name is `stem`, then this process's id and a counter.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& stem);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // With its trailing separator.
  const std::string& path() const { return path_; }
  bool created() const { return created_; }
  // Writes `bytes` as the file `name`; its path, or "" on failure.
  std::string Write(const std::string& name, const std::string& bytes);
  // Copies `source` in under its own name (or `name`); the copy's path, or
  // "" on failure.
  std::string CopyIn(const std::string& source, std::string name = {});

 private:
  std::string path_;
  bool created_ = false;
  std::vector<std::string> files_;
};

// The system's temporary folder, with its trailing separator.
std::string TempFolder();

// Whether the ANSI code page can write every character of `text` (a test
// that needs a name outside it checks that it chose one).
bool FitsAnsiCodePage(const std::string& text);

}  // namespace telvora::testing

#pragma once
// The project's C++ files and what each includes.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace layers {

struct Include {
  int line;
  std::string spelled;  // as written between the quotes or the brackets
  // The project file it names, relative to the root ("ui/form.h"); empty
  // when it names none (a system header, or a quoted name that is missing).
  std::optional<std::string> target;
  bool quoted;
};

struct SourceFile {
  std::string path;  // relative to the root, with '/' separators
  std::vector<Include> includes;
};

// Every C++ source and header under `root`, sorted by path. Hidden folders,
// the top folder "build" and any other build tree (a folder that holds a
// CMakeCache.txt) are not sources. A quoted include is looked up beside the
// file first, then from the root, as the compiler does; a bracketed one from
// the root only.
std::vector<SourceFile> ReadSourceTree(const std::filesystem::path& root);

}  // namespace layers

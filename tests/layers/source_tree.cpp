/*
 * Walks a source folder and lists, for each C++ file kept, its #include lines and the project file
 * each one names. ReadSourceTree prunes folders while it iterates and hands each file to
 * ReadSource, which lets ParseInclude pick out the directives and ProjectFile test candidate paths
 * on disk. Paths are all made relative to one normalised root with '/' separators, so an include's
 * target can be compared with a SourceFile's path as plain text.
 */
#include "tests/layers/source_tree.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

namespace layers {
namespace fs = std::filesystem;
namespace {

bool IsCppFile(const fs::path& path) {
  static constexpr std::array<std::string_view, 7> kExtensions{".h",  ".hpp", ".cpp", ".cc",
                                                               ".cxx", ".c",  ".inl"};
  const std::string extension = path.extension().string();
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

bool IsSkippedFolder(const fs::path& folder, const fs::path& root) {
  const std::string name = folder.filename().string();
  if (name.starts_with('.')) return true;
  // Only a "build" directly under the root is skipped by name; a deeper one goes only if it holds
  // a CMakeCache.txt.
  if (folder.parent_path() == root && name == "build") return true;
  std::error_code error;
  return fs::exists(folder / "CMakeCache.txt", error);
}

// `candidate` as a path relative to the root when it is a file inside it.
std::optional<std::string> ProjectFile(const fs::path& root, const fs::path& candidate) {
  const fs::path normal = candidate.lexically_normal();
  const fs::path relative = normal.lexically_relative(root);
  // A first part of ".." means the path climbs out of the root: "../lib/a.h" is no project file
  // even if it exists.
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  std::error_code error;
  if (!fs::is_regular_file(normal, error)) return std::nullopt;
  return relative.generic_string();
}

std::string_view SkipSpaces(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

// The name and kind of an #include directive, if the line is one.
std::optional<Include> ParseInclude(std::string_view line, int number) {
  line = SkipSpaces(line);
  if (!line.starts_with('#')) return std::nullopt;
  line = SkipSpaces(line.substr(1));
  if (!line.starts_with("include")) return std::nullopt;
  line = SkipSpaces(line.substr(7));
  // This also drops #include_next and includes through a macro, since what follows "include" there
  // is neither a quote nor a bracket.
  if (line.empty() || (line[0] != '"' && line[0] != '<')) return std::nullopt;
  const char close = line[0] == '"' ? '"' : '>';
  const size_t end = line.find(close, 1);
  if (end == std::string_view::npos) return std::nullopt;
  return Include{number, std::string(line.substr(1, end - 1)), std::nullopt, close == '"'};
}

SourceFile ReadSource(const fs::path& root, const fs::path& file) {
  SourceFile source{file.lexically_relative(root).generic_string(), {}};
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::optional<Include> include = ParseInclude(line, number);
    if (!include) continue;
    if (include->quoted) include->target = ProjectFile(root, file.parent_path() / include->spelled);
    // Reached by bracketed names and by quoted ones not found beside the file.
    if (!include->target) include->target = ProjectFile(root, root / include->spelled);
    source.includes.push_back(std::move(*include));
  }
  return source;
}

}  // namespace

std::vector<SourceFile> ReadSourceTree(const fs::path& root_path) {
  fs::path root = root_path.lexically_normal();
  // With the slash kept, the parent of "src/build" would not equal the root in IsSkippedFolder.
  if (!root.has_filename()) root = root.parent_path();  // "src/" names "src"
  std::vector<SourceFile> sources;
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::end(entry); ++entry) {
    if (entry->is_directory()) {
      if (IsSkippedFolder(entry->path(), root)) entry.disable_recursion_pending();
    } else if (entry->is_regular_file() && IsCppFile(entry->path())) {
      sources.push_back(ReadSource(root, entry->path()));
    }
  }
  // Directory iteration has no specified order.
  std::sort(sources.begin(), sources.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return sources;
}

}  // namespace layers

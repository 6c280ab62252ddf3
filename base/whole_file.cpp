#include "base/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "base/large_pages.h"

namespace base {

namespace {

// Paths are UTF-8 inside the program, whatever the system's own encoding.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& utf8_path, std::string* why_not) {
  const auto fail = [why_not](std::error_code why) -> std::optional<std::string> {
    if (why_not) *why_not = why.message();
    return std::nullopt;
  };
  // The type is looked at before opening, so a pipe with no writer never
  // blocks the open. (No share modes here: writers are not kept out.)
  const std::filesystem::path path = PathFromUtf8(utf8_path);
  std::error_code failed;
  const std::filesystem::file_status status = std::filesystem::status(path, failed);
  if (status.type() == std::filesystem::file_type::not_found) {
    return fail(std::make_error_code(std::errc::no_such_file_or_directory));
  }
  if (failed) return fail(failed);
  if (status.type() == std::filesystem::file_type::directory) {
    return fail(std::make_error_code(std::errc::is_a_directory));
  }
  if (status.type() != std::filesystem::file_type::regular) {
    return fail(std::make_error_code(std::errc::invalid_argument));
  }
  const std::uintmax_t size = std::filesystem::file_size(path, failed);
  if (failed) return fail(failed);
  if (size > kMaxWholeFileSize) return fail(std::make_error_code(std::errc::file_too_large));
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenForReading(path), &std::fclose);
  if (!file) return fail(std::error_code(errno, std::generic_category()));
  try {
    std::string data;
    data.reserve(static_cast<size_t>(size));
    base::AdviseLargePages(data.data(), data.capacity());
    base::PrefaultForWriting(data.data(), data.capacity());
    data.resize(static_cast<size_t>(size));
    // One call reads the file; it returns less when the file shrank since
    // it was measured.
    data.resize(std::fread(data.data(), 1, data.size(), file.get()));
    if (std::ferror(file.get()) != 0) return fail(std::make_error_code(std::errc::io_error));
    return data;
  } catch (const std::bad_alloc&) {
    return fail(std::make_error_code(std::errc::not_enough_memory));
  }
}

}  // namespace base

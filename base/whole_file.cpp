#include "base/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <new>
#include <system_error>

#include "base/large_pages.h"
#include "base/mapped_file.h"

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

// The file opened for reading once it is known to be a regular file no
// larger than kMaxWholeFileSize, with its size; nothing (and why) otherwise.
struct OpenFile {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
  size_t size = 0;
};

std::optional<OpenFile> OpenWholeFile(const std::string& utf8_path, std::string* why_not) {
  const auto fail = [why_not](std::error_code why) -> std::optional<OpenFile> {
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
  OpenFile open;
  open.file.reset(OpenForReading(path));
  if (!open.file) return fail(std::error_code(errno, std::generic_category()));
  open.size = static_cast<size_t>(size);
  return open;
}

void Fail(std::string* why_not, std::errc why) {
  if (why_not) *why_not = std::make_error_code(why).message();
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& utf8_path, std::string* why_not) {
  std::optional<OpenFile> open = OpenWholeFile(utf8_path, why_not);
  if (!open) return std::nullopt;
  try {
    std::string data;
    data.reserve(open->size);
    base::AdviseLargePages(data.data(), data.capacity());
    base::PrefaultForWriting(data.data(), data.capacity());
    data.resize(open->size);
    // One call reads the file; it returns less when the file shrank since
    // it was measured.
    data.resize(std::fread(data.data(), 1, data.size(), open->file.get()));
    if (std::ferror(open->file.get()) != 0) {
      Fail(why_not, std::errc::io_error);
      return std::nullopt;
    }
    return data;
  } catch (const std::bad_alloc&) {
    Fail(why_not, std::errc::not_enough_memory);
    return std::nullopt;
  }
}

std::optional<TextBuffer> ReadWholeFileText(const std::string& utf8_path, std::string* why_not) {
  std::optional<OpenFile> open = OpenWholeFile(utf8_path, why_not);
  if (!open) return std::nullopt;
  try {
#ifndef _WIN32
    if (std::optional<TextBuffer> mapped = MapFileForReading(fileno(open->file.get()), open->size)) {
      return mapped;
    }
#endif
    // Not zero-filled: the read writes every byte that is kept.
    const size_t capacity = std::max<size_t>(open->size, 1);
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(capacity);
    base::AdviseLargePages(bytes.get(), capacity);
    base::PrefaultForWriting(bytes.get(), capacity);
    const size_t got = std::fread(bytes.get(), 1, open->size, open->file.get());
    if (std::ferror(open->file.get()) != 0) {
      Fail(why_not, std::errc::io_error);
      return std::nullopt;
    }
    return TextBuffer(std::move(bytes), got, capacity);
  } catch (const std::bad_alloc&) {
    Fail(why_not, std::errc::not_enough_memory);
    return std::nullopt;
  }
}

}  // namespace base

// Reading a script file whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <system_error>

#include "base/large_pages.h"
#include "base/mapped_file.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/scoped_descriptor.h"

namespace ui::qt {

namespace {

// The bytes read, or the error number that stopped the read.
struct ReadOutcome {
  size_t size = 0;
  int error = 0;
};

// Reads the regular file at `path` whole into the buffer that
// `buffer_for(size)` gives for its measured size, unless `mapped(file,
// size)` took its bytes without a read.
template <typename BufferFor, typename Mapped>
ReadOutcome ReadRegularFile(const std::string& path, BufferFor buffer_for, Mapped mapped) {
  const auto fail = [](int error) { return ReadOutcome{0, error}; };
  // Linux keeps no writer out of a file being read; the read takes what is
  // there. Opened without blocking, so a pipe with no writer cannot hang.
  ScopedDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return fail(errno);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return fail(errno);
  if (S_ISDIR(info.st_mode)) return fail(EISDIR);
  if (!S_ISREG(info.st_mode)) return fail(EINVAL);
  if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > Backend::kMaxReadableFileSize) {
    return fail(EFBIG);
  }
  const auto size = static_cast<size_t>(info.st_size);
  try {
    if (mapped(file.get(), size)) return {size, 0};
    char* const data = buffer_for(size);
    size_t total = 0;
    while (total < size) {
      const ssize_t got = read(file.get(), data + total, size - total);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return fail(errno);
      if (got == 0) break;  // the file shrank since it was measured
      total += static_cast<size_t>(got);
    }
    return {total, 0};
  } catch (const std::bad_alloc&) {
    return fail(ENOMEM);
  }
}

// The system's words for an error number.
void SayWhy(std::string* why_not, int error) {
  if (why_not) *why_not = std::generic_category().message(error);
}

}  // namespace

std::optional<std::string> QtBackend::ReadFileDenyWrite(const std::string& path,
                                                        std::string* why_not) {
  std::string data;
  const ReadOutcome read = ReadRegularFile(path, [&data](size_t size) {
    data.reserve(size);
    base::AdviseLargePages(data.data(), data.capacity());
    data.resize(size);
    return data.data();
  }, [](int, size_t) { return false; });
  if (read.error != 0) {
    SayWhy(why_not, read.error);
    return std::nullopt;
  }
  data.resize(read.size);
  return data;
}

std::optional<base::TextBuffer> QtBackend::ReadTextDenyWrite(const std::string& path,
                                                             std::string* why_not) {
  std::unique_ptr<char[]> bytes;
  size_t capacity = 0;
  std::optional<base::TextBuffer> mapping;
  const ReadOutcome read = ReadRegularFile(
      path,
      [&](size_t size) {
        // Not zero-filled: the read writes every byte that is kept.
        capacity = std::max<size_t>(size, 1);
        bytes = std::make_unique_for_overwrite<char[]>(capacity);
        base::AdviseLargePages(bytes.get(), capacity);
        base::PrefaultForWriting(bytes.get(), capacity);
        return bytes.get();
      },
      [&mapping](int file, size_t size) {
        mapping = base::MapFileForReading(file, size);
        return mapping.has_value();
      });
  if (read.error != 0) {
    SayWhy(why_not, read.error);
    return std::nullopt;
  }
  if (mapping) return mapping;
  return base::TextBuffer(std::move(bytes), read.size, capacity);
}

}  // namespace ui::qt

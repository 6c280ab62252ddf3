// Reading a script file whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <system_error>

#include "base/large_pages.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/scoped_descriptor.h"

namespace ui::qt {

std::optional<std::string> QtBackend::ReadFileDenyWrite(const std::string& path,
                                                        std::string* why_not) {
  // The system's words for an error number.
  const auto fail = [why_not](int error) -> std::optional<std::string> {
    if (why_not) *why_not = std::generic_category().message(error);
    return std::nullopt;
  };
  // Linux keeps no writer out of a file being read; the read takes what is
  // there. Opened without blocking, so a pipe with no writer cannot hang.
  ScopedDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return fail(errno);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return fail(errno);
  if (S_ISDIR(info.st_mode)) return fail(EISDIR);
  if (!S_ISREG(info.st_mode)) return fail(EINVAL);
  if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > kMaxReadableFileSize) {
    return fail(EFBIG);
  }
  try {
    std::string data;
    data.reserve(static_cast<size_t>(info.st_size));
    base::AdviseLargePages(data.data(), data.capacity());
    data.resize(static_cast<size_t>(info.st_size));
    size_t total = 0;
    while (total < data.size()) {
      const ssize_t got = read(file.get(), data.data() + total, data.size() - total);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return fail(errno);
      if (got == 0) break;  // the file shrank since it was measured
      total += static_cast<size_t>(got);
    }
    data.resize(total);
    return data;
  } catch (const std::bad_alloc&) {
    return fail(ENOMEM);
  }
}

}  // namespace ui::qt

#include "base/mapped_file.h"

#include <cstdint>
#include <memory>

#ifndef _WIN32
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace base {

#ifndef _WIN32

namespace {

class PosixMapping final : public MappedPages {
 public:
  PosixMapping(void* start, size_t length) : start_(start), length_(length) {}
  ~PosixMapping() override { munmap(start_, length_); }
  PosixMapping(const PosixMapping&) = delete;
  PosixMapping& operator=(const PosixMapping&) = delete;

  void Forget(const char* begin, const char* end) override {
    // Whole pages only; each reads from the file again when looked at
    // (a copy written to a page would be lost: TextBuffer::Forget is for
    // bytes never written).
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
  }

 private:
  void* start_;
  size_t length_;
};

}  // namespace

std::optional<TextBuffer> MapFileForReading(int descriptor, size_t size) {
  if (size < kMapFrom) return std::nullopt;
  // Private and writable: a byte written goes to a copy of its page, never
  // to the file.
  void* const start = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, descriptor, 0);
  if (start == MAP_FAILED) return std::nullopt;
  auto pages = std::make_unique<PosixMapping>(start, size);
  // A file cut since it was measured would fault past its new end.
  struct stat info {};
  if (fstat(descriptor, &info) != 0 || info.st_size < 0 ||
      static_cast<uint64_t>(info.st_size) != size) {
    return std::nullopt;
  }
  return TextBuffer(std::move(pages), static_cast<char*>(start), size);
}

#else

// The Windows backend maps with the system's own calls.
std::optional<TextBuffer> MapFileForReading(int, size_t) { return std::nullopt; }

#endif

}  // namespace base

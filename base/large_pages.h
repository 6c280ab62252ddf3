#pragma once
// A hint for a large buffer about to be filled: the system may back it with
// large pages. Touching a fresh buffer page by page costs more than filling
// it when a script runs to tens of megabytes (each small page is a fault).
#include <cstddef>
#include <memory>

namespace base {

// `data` .. `data + bytes` is memory the caller owns and has not touched
// yet. Small buffers, and systems without the hint, are left as they are.
void AdviseLargePages(void* data, size_t bytes);

// Maps the pages of a buffer about to be filled whole in one call instead
// of a fault on each page's first write. Below a megabyte it is not worth
// a call.
inline constexpr size_t kPrefaultFrom = size_t{1} << 20;
void PrefaultForWriting(void* data, size_t bytes);

// The standard allocator, giving the hint for every buffer it hands out:
// for containers that grow to the size of a script.
template <typename T>
struct LargePageAllocator {
  using value_type = T;

  LargePageAllocator() = default;
  template <typename U>
  explicit(false) LargePageAllocator(const LargePageAllocator<U>&) {}

  T* allocate(size_t count) {
    T* const data = std::allocator<T>().allocate(count);
    AdviseLargePages(data, count * sizeof(T));
    return data;
  }
  void deallocate(T* data, size_t count) { std::allocator<T>().deallocate(data, count); }

  friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) = default;
};

}  // namespace base

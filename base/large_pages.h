#pragma once
// A hint for a large buffer about to be filled: the system may back it with
// large pages. Touching a fresh buffer page by page costs more than filling
// it when a script runs to tens of megabytes (each small page is a fault).
#include <cstddef>

namespace base {

// `data` .. `data + bytes` is memory the caller owns and has not touched
// yet. Small buffers, and systems without the hint, are left as they are.
void AdviseLargePages(void* data, size_t bytes);

}  // namespace base

#pragma once
// A large script's bytes without a copy: the file's pages mapped for
// reading, copy-on-write. A read into fresh memory costs the system a zero
// fill of every page before the copy; the mapping uses the pages the
// system already holds. Held only while the text is read once (another
// program may change or cut the file at any time after).
#include <cstddef>
#include <optional>

#include "base/text_buffer.h"

namespace base {

// Below this a file is read: a mapping is not worth its calls.
inline constexpr size_t kMapFrom = size_t{1} << 20;

// The first `size` bytes of the regular file open as `descriptor`, mapped;
// nothing when the file is smaller than kMapFrom, the system cannot map it,
// or its size is no longer `size` (the caller then reads it as before).
std::optional<TextBuffer> MapFileForReading(int descriptor, size_t size);

}  // namespace base

#pragma once
// A whole file read with the C library, on every system: the checker and
// the virtual-clock tests read scripts this way (the program's backends
// read them with the system's own calls, keeping writers out).
#include <cstdint>
#include <optional>
#include <string>

#include "base/text_buffer.h"

namespace base {

// The largest file read: offsets into a script's text are 32-bit.
inline constexpr uint64_t kMaxWholeFileSize = 0xFFFFFFFE;

// The bytes of the file at `utf8_path`, or nothing when it is missing, not a
// regular file, larger than kMaxWholeFileSize or cannot be read; then
// `why_not` (unless null) holds the system's reason.
std::optional<std::string> ReadWholeFile(const std::string& utf8_path, std::string* why_not);
// The same into a buffer that is not zero-filled before the read, or a large
// file mapped (base/mapped_file.h).
std::optional<TextBuffer> ReadWholeFileText(const std::string& utf8_path, std::string* why_not);

}  // namespace base

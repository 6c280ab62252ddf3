#pragma once
// What a later copy of the program sends the copy already running in the
// session: the path of a script to open, or an empty path when it was
// started without one. Only the framing and its checks live here; the
// channels (a message to the panel on Windows, a local socket on Linux) are
// the backends'. Either side may be any program, so every message is checked
// before it is used.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The longest path Windows takes, in UTF-16 units; the same cap holds for a
// UTF-8 path in bytes (far above what Linux opens).
inline constexpr size_t kMaxHandOffPathUnits = 32767;
inline constexpr size_t kMaxHandOffPathBytes = 32767;

// Windows: the payload of the message to the panel is the path in UTF-16,
// terminated. The text for `bytes`: an even count of at most
// kMaxHandOffPathUnits + 1 units, ending in its only 0 unit. nullopt when it
// is not such a payload.
std::optional<std::u16string> ReadWidePathPayload(const void* bytes, size_t byte_count);

// Linux: a frame is the path's length in bytes (4 bytes, most significant
// first), then the path in UTF-8. Raises base::Failure for a path no frame
// can carry (too long, not UTF-8, a 0 byte in it).
std::string FramePath(std::string_view utf8_path);

// The receiving side's answer once it has taken a whole, valid frame.
inline constexpr char kHandOffTaken = '\x06';

// Collects one frame from the pieces a socket delivers.
class PathFrameReader {
 public:
  enum class State {
    kIncomplete,  // more bytes are needed
    kComplete,    // path() holds the path
    kRefused,     // not a frame this program sends: the connection is dropped
  };
  // Adds the bytes that arrived. A frame comes alone: anything after it is
  // refused too.
  State Feed(std::string_view bytes);
  State state() const { return state_; }
  // The path, once complete.
  const std::string& path() const { return path_; }

 private:
  State Refuse();

  State state_ = State::kIncomplete;
  std::string header_;
  std::optional<uint32_t> length_;
  std::string path_;
};

// Whether `text` is well-formed UTF-8 without a 0 byte.
bool IsPathText(std::string_view text);

}  // namespace ui

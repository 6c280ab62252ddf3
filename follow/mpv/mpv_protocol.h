#pragma once
// mpv's JSON IPC, the part the source speaks: the commands it sends (one
// JSON object a line, each with a request id) and what it reads back
// (replies and events, also one a line).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace follow::mpv {

// The properties observed, by the id observe_property gives them.
enum class Property { kTimePos = 1, kPause = 2, kSpeed = 3, kIdleActive = 4 };
inline constexpr Property kObserved[] = {Property::kTimePos, Property::kPause, Property::kSpeed,
                                         Property::kIdleActive};
std::string_view PropertyName(Property property);

// Each command is a whole line, newline included.
std::string ObserveCommand(Property property, int64_t request_id);
std::string SetPauseCommand(bool pause, int64_t request_id);
std::string StopCommand(int64_t request_id);
// An exact absolute seek (not to a key frame), in seconds to the microsecond.
std::string SeekCommand(int64_t position_us, int64_t request_id);

struct Message {
  enum class Kind {
    kReply,           // to a command: request_id, error ("success")
    kPropertyChange,  // property, and its value unless mpv has none now
    kSeek,            // a seek began: the position that follows is the new one
    kPlaybackRestart, // playing again after a seek or at a file's start
    kFileLoaded,
    kEndFile,
    kIdle,
    kShutdown,
  };
  Kind kind = Kind::kReply;
  int64_t request_id = 0;
  std::string error;
  std::optional<Property> property;
  std::optional<double> number;  // time-pos in seconds, speed
  std::optional<bool> flag;      // pause, idle-active

  friend bool operator==(const Message&, const Message&) = default;
};

// One line from mpv. Nothing for what the source has no use for: text that is
// not a JSON object, other events, other properties, values of the wrong
// type or out of range (a position beyond a few centuries, a speed <= 0).
std::optional<Message> ParseLine(std::string_view line);

// A position in seconds as microseconds; nothing when out of range.
std::optional<int64_t> SecondsToUs(double seconds);

}  // namespace follow::mpv

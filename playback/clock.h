#pragma once
// The film's position, as playback follows it: our own clock started by
// Play, or (later) a player's reported position. Positions are ms on the
// film axis the timeline is built on.
#include <cstdint>
#include <optional>

namespace telvora {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t PositionMs() = 0;
  virtual bool running() const = 0;
  // Film ms per ms of the host's clock.
  virtual double rate() const = 0;
  // The host time at which the position reaches `position_ms`, while the
  // clock runs forward.
  virtual std::optional<int64_t> HostTimeAt(int64_t position_ms) = 0;
};

}  // namespace telvora

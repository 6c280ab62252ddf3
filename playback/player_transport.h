#pragma once
// While a player is followed, the panel's transport acts on the player: the
// model hands Play, Pause, Stop and the seek bar's release to this. What it
// does when the player cannot is its own affair (it acts on our clock).
#include <cstdint>

namespace telvora {

class PlayerTransport {
 public:
  virtual ~PlayerTransport() = default;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  // A position of the followed clock (the player's film ms).
  virtual void SeekTo(int64_t position_ms) = 0;
  // Whether a seek would reach the player now.
  virtual bool CanSeek() const { return true; }
};

}  // namespace telvora

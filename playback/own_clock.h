#pragma once
// Our own clock: the position moves with the host's monotonic clock while
// it runs, and Play, Pause, Stop, the steps and the seek bar move it.
#include <cstdint>

#include "playback/clock.h"

namespace telvora {

class PlaybackHost;

class OwnClock : public Clock {
 public:
  explicit OwnClock(PlaybackHost& host) : host_(host) {}

  int64_t PositionMs() override;
  bool running() const override { return running_; }
  double rate() const override { return 1.0; }
  std::optional<int64_t> HostTimeAt(int64_t position_ms) override;

  void Start();
  // Holds the position where it is.
  void Halt();
  void SetPosition(int64_t position_ms);

 private:
  PlaybackHost& host_;
  bool running_ = false;
  int64_t position_at_anchor_ = 0;
  int64_t anchor_host_ms_ = 0;
};

}  // namespace telvora

/*
 * Derives the position from an anchored position and host time, so nothing ticks: 5000 anchored at
 * host 200 reads 5150 at 350.
 */
#include "playback/own_clock.h"

#include "playback/playback_host.h"

namespace telvora {

int64_t OwnClock::PositionMs() {
  if (!running_) return position_at_anchor_;
  return position_at_anchor_ + (host_.NowMs() - anchor_host_ms_);
}

std::optional<int64_t> OwnClock::HostTimeAt(int64_t position_ms) {
  if (!running_) return std::nullopt;
  return anchor_host_ms_ + (position_ms - position_at_anchor_);
}

void OwnClock::Start() {
  // Anchoring again while running would drop the time run since the last anchor.
  if (running_) return;
  anchor_host_ms_ = host_.NowMs();
  running_ = true;
}

void OwnClock::Halt() {
  if (!running_) return;
  // Must precede clearing running_, or PositionMs would return the old anchor.
  position_at_anchor_ = PositionMs();
  running_ = false;
}

void OwnClock::SetPosition(int64_t position_ms) {
  position_at_anchor_ = position_ms;
  anchor_host_ms_ = host_.NowMs();
}

}  // namespace telvora

#pragma once
// A clock seen through the user's sync correction: the timeline's position
// is the clock's times a scale, plus an offset. "Heard it" sets both (a
// two-point fit for a film at 23.976 frames per second timed for 25), the
// offset steps and Sync set the offset. At scale 1 and offset 0 it is the
// clock itself, to the millisecond.
#include <cstdint>
#include <optional>
#include <string>

#include "playback/clock.h"

namespace telvora {

struct SyncAdjustment {
  int64_t offset_ms = 0;
  double scale = 1.0;
  friend bool operator==(const SyncAdjustment&, const SyncAdjustment&) = default;
};

// For the user: "Offset +0.3 s", and the rate when it is not 1
// ("Offset -1.2 s, rate 1.0427").
std::string SyncAdjustmentText(const SyncAdjustment& adjustment);

// The same in the panel's few letters: "Sync +0.3 s", "+0.3 s ×1.043".
std::string PanelSyncText(const SyncAdjustment& adjustment);

class AdjustedClock : public Clock {
 public:
  explicit AdjustedClock(Clock& base) : base_(&base) {}

  void SetBase(Clock& base) { base_ = &base; }
  Clock& base() const { return *base_; }
  const SyncAdjustment& adjustment() const { return adjustment_; }
  void SetAdjustment(const SyncAdjustment& adjustment) { adjustment_ = adjustment; }

  int64_t PositionMs() override { return ToTimeline(base_->PositionMs()); }
  bool running() const override { return base_->running(); }
  double rate() const override { return base_->rate() * adjustment_.scale; }
  std::optional<int64_t> HostTimeAt(int64_t position_ms) override;

  // The timeline's position for a position of the base clock, and back
  // (rounded up, so that a wait for a position never ends before it).
  int64_t ToTimeline(int64_t base_ms) const;
  int64_t ToBase(int64_t timeline_ms) const;

 private:
  Clock* base_;
  SyncAdjustment adjustment_;
};

}  // namespace telvora

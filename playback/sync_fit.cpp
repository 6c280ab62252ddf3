/*
 * Fits line time = clock time * scale + offset to the lines heard, keeping one anchor point and
 * one saved state for Undo.
 */
#include "playback/sync_fit.h"

#include <cmath>
#include <cstdlib>

namespace telvora {

SyncAdjustment SyncFit::Heard(int64_t clock_ms, int64_t line_ms, const SyncAdjustment& current) {
  // Saved before first_ can change, so Undo takes back a new anchor too.
  undo_ = State{first_, current};
  SyncAdjustment next = current;
  if (first_ && std::llabs(line_ms - first_->line_ms) >= kRateSpanMs &&
      clock_ms != first_->clock_ms) {
    // Points (20000, 10000) and (100000, 110000) give 100000 / 80000 = 1.25, still accepted, and
    // offset 110000 - 125000 = -15000.
    const double scale = static_cast<double>(line_ms - first_->line_ms) /
                         static_cast<double>(clock_ms - first_->clock_ms);
    if (scale >= kMinScale && scale <= kMaxScale) {
      next.scale = scale;
      next.offset_ms = line_ms - std::llround(static_cast<double>(clock_ms) * scale);
      return next;
    }
  }
  next.offset_ms = line_ms - std::llround(static_cast<double>(clock_ms) * current.scale);
  // The first point stays the anchor of a later rate: the wider the span,
  // the better the rate.
  if (!first_) first_ = Point{clock_ms, line_ms};
  return next;
}

std::optional<SyncAdjustment> SyncFit::Undo() {
  if (!undo_) return std::nullopt;
  const State state = *undo_;
  undo_.reset();
  first_ = state.first;
  return state.adjustment;
}

void SyncFit::Reset() {
  first_.reset();
  undo_.reset();
}

}  // namespace telvora

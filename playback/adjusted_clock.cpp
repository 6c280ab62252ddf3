/*
 * Converts positions between a base clock and the corrected timeline, and words the correction for
 * display. HostTimeAt takes a timeline position back through ToBase before asking the base clock,
 * and ToBase checks its result with ToTimeline, so the two conversions have to change together.
 */
#include "playback/adjusted_clock.h"

#include <cmath>
#include <cstdio>

namespace telvora {

std::string SyncAdjustmentText(const SyncAdjustment& adjustment) {
  char text[64];
  const double seconds = static_cast<double>(adjustment.offset_ms) / 1000.0;
  int length = std::snprintf(text, sizeof text, "Offset %+.1f s", seconds);
  if (adjustment.scale != 1.0 && length > 0) {
    std::snprintf(text + length, sizeof text - static_cast<size_t>(length), ", rate %.4f",
                  adjustment.scale);
  }
  return text;
}

std::string PanelSyncText(const SyncAdjustment& adjustment) {
  char text[64];
  const double seconds = static_cast<double>(adjustment.offset_ms) / 1000.0;
  if (adjustment.scale == 1.0) {
    std::snprintf(text, sizeof text, "Sync %+.1f s", seconds);
  } else {
    std::snprintf(text, sizeof text, "%+.1f s \xC3\x97%.3f", seconds, adjustment.scale);
  }
  return text;
}

int64_t AdjustedClock::ToTimeline(int64_t base_ms) const {
  // At scale 1 the sum stays in integers, with no rounding.
  if (adjustment_.scale == 1.0) return base_ms + adjustment_.offset_ms;
  return std::llround(static_cast<double>(base_ms) * adjustment_.scale) + adjustment_.offset_ms;
}

int64_t AdjustedClock::ToBase(int64_t timeline_ms) const {
  const int64_t shifted = timeline_ms - adjustment_.offset_ms;
  if (adjustment_.scale == 1.0) return shifted;
  // With scale 1.25 and offset 500, timeline 1501 gives 1001 / 1.25 = 800.8, so 801; 800 would map
  // back to 1500, too early.
  int64_t base = static_cast<int64_t>(std::ceil(static_cast<double>(shifted) / adjustment_.scale));
  // Rounding may leave the timeline a millisecond short of the wait.
  while (ToTimeline(base) < timeline_ms) ++base;
  return base;
}

std::optional<int64_t> AdjustedClock::HostTimeAt(int64_t position_ms) {
  return base_->HostTimeAt(ToBase(position_ms));
}

}  // namespace telvora

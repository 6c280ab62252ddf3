#include "playback/adjusted_clock.h"

#include <cmath>

namespace telvora {

int64_t AdjustedClock::ToTimeline(int64_t base_ms) const {
  if (adjustment_.scale == 1.0) return base_ms + adjustment_.offset_ms;
  return std::llround(static_cast<double>(base_ms) * adjustment_.scale) + adjustment_.offset_ms;
}

int64_t AdjustedClock::ToBase(int64_t timeline_ms) const {
  const int64_t shifted = timeline_ms - adjustment_.offset_ms;
  if (adjustment_.scale == 1.0) return shifted;
  int64_t base = static_cast<int64_t>(std::ceil(static_cast<double>(shifted) / adjustment_.scale));
  // Rounding may leave the timeline a millisecond short of the wait.
  while (ToTimeline(base) < timeline_ms) ++base;
  return base;
}

std::optional<int64_t> AdjustedClock::HostTimeAt(int64_t position_ms) {
  return base_->HostTimeAt(ToBase(position_ms));
}

}  // namespace telvora

/*
 * Plain arithmetic on a session's timeline, with no state and no system calls: 100-ns ticks become
 * microseconds and back by a factor of ten, and a jump between two positions is held against a
 * threshold.
 */
#include "follow/media_session/session_timeline.h"

#include <algorithm>
#include <cmath>

namespace follow::media_session {

PlayStatus StatusFromPlayback(int32_t playback_status) {
  switch (playback_status) {
    case 4:
      return PlayStatus::kPlaying;
    case 2:  // Changing
    case 5:  // Paused
      return PlayStatus::kPaused;
    default:  // Closed, Opened, Stopped, and any value added later
      return PlayStatus::kStopped;
  }
}

int64_t PositionAtUs(const SessionTimeline& timeline, PlayStatus status, double rate, int64_t now) {
  double ticks = static_cast<double>(timeline.position - timeline.start);
  if (status == PlayStatus::kPlaying && timeline.last_updated > 0 && now > timeline.last_updated &&
      std::isfinite(rate) && rate > 0) {
    // At rate 1.5, 2 s since last_updated (20,000,000 ticks) add 30,000,000 ticks, or 3,000,000 us
    // after the division. A clock behind last_updated adds nothing.
    ticks += static_cast<double>(now - timeline.last_updated) * rate;
  }
  if (timeline.end > timeline.start) {
    ticks = std::min(ticks, static_cast<double>(timeline.end - timeline.start));
  }
  ticks = std::max(ticks, 0.0);
  return static_cast<int64_t>(std::llround(ticks / 10.0));
}

int64_t SessionPositionFor(const SessionTimeline& timeline, int64_t position_us) {
  return timeline.start + std::max<int64_t>(position_us, 0) * 10;
}

bool IsSeek(int64_t expected_us, int64_t reported_us) {
  const int64_t jump = reported_us - expected_us;
  // A jump of exactly 250,000 us either way is no seek.
  return jump > kSeekJumpUs || jump < -kSeekJumpUs;
}

std::string PlayerIdFor(std::string_view app_id, int ordinal) {
  std::string id = "media-session:";
  id += app_id;
  if (ordinal > 1) id += "#" + std::to_string(ordinal);
  return id;
}

}  // namespace follow::media_session

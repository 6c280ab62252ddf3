#pragma once
// What the media session tells of a session's timeline, and the film
// position it gives at a moment. Platform-free: times are the session's
// own 100-ns counts (positions from the media's start, moments on the
// system's UTC clock, as a FILETIME counts them).
#include <cstdint>
#include <string>
#include <string_view>

#include "follow/player_source.h"

namespace follow::media_session {

struct SessionTimeline {
  int64_t start = 0;         // StartTime
  int64_t end = 0;           // EndTime; not above start when the length is unknown
  int64_t position = 0;      // Position
  int64_t last_updated = 0;  // LastUpdatedTime; 0 when the session gave none
};

// The session's PlaybackStatus (Closed, Opened, Changing, Stopped, Playing,
// Paused) as the player's status. A session changing tracks holds its
// position, as a paused one does.
PlayStatus StatusFromPlayback(int32_t playback_status);

// The film's position in microseconds at `now`: Position from StartTime,
// run on from LastUpdatedTime at `rate` while playing, never before the
// start nor past a known end.
int64_t PositionAtUs(const SessionTimeline& timeline, PlayStatus status, double rate, int64_t now);

// The session's Position for a film position in microseconds
// (TryChangePlaybackPositionAsync takes the session's own axis).
int64_t SessionPositionFor(const SessionTimeline& timeline, int64_t position_us);

// A new timeline that lands further than this from where the old one ran
// to is a seek (the session has no signal of its own for one).
inline constexpr int64_t kSeekJumpUs = 250'000;
bool IsSeek(int64_t expected_us, int64_t reported_us);

// The player's id for the `ordinal`-th live session of one app (from 1):
// "media-session:<app id>", then "media-session:<app id>#2" and so on.
std::string PlayerIdFor(std::string_view app_id, int ordinal = 1);

}  // namespace follow::media_session

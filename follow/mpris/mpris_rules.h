#pragma once
// The platform-free rules of the MPRIS source: names on the bus, the
// status text, how often the position is read and which Seeked signals
// repeat one just told. No D-Bus here, so the rules are tested on their own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "follow/player_source.h"

namespace follow::mpris {

// Every MPRIS player owns a name under this prefix.
inline constexpr std::string_view kBusNamePrefix = "org.mpris.MediaPlayer2.";

// "org.mpris.MediaPlayer2.vlc" and the like (the prefix alone is not a player).
bool IsPlayerBusName(std::string_view bus_name);

// The PlayerInfo id of the player behind `bus_name`: "mpris:<bus name>".
std::string PlayerId(std::string_view bus_name);

// A name for the user when the player tells no Identity: the part after
// the prefix, without a ".instance<pid>" suffix ("vlc").
std::string FallbackPlayerName(std::string_view bus_name);

// One program may own several names (VLC: "...vlc" and "...vlc.instance<pid>").
// It is one player, named by the shortest of them (the first in order on a tie).
std::string PreferredBusName(const std::vector<std::string>& bus_names);

// PlaybackStatus: "Playing", "Paused", "Stopped"; nullopt for anything else.
std::optional<PlayStatus> ParsePlaybackStatus(std::string_view text);

// Keeps Position reads of the watched player to at most one per interval
// (4 a second) and one at a time. Times are microseconds of a monotonic clock.
class ReadGate {
 public:
  static constexpr int64_t kIntervalUs = 250'000;

  // How long to wait before a read may be sent (0: now); nullopt while a
  // read is still unanswered (ask again when it is).
  std::optional<int64_t> WaitBeforeRead(int64_t now_us) const;
  void Sent(int64_t now_us);
  void Answered();
  bool in_flight() const { return in_flight_; }

 private:
  std::optional<int64_t> last_sent_us_;
  bool in_flight_ = false;
};

// Some players send each Seeked twice. A Seeked to the very position of the
// one before, within a second of it, repeats it: re-aligning on it again
// would put the follower back by the time between the two.
class SeekedFilter {
 public:
  static constexpr int64_t kRepeatWindowUs = 1'000'000;

  // True when this Seeked repeats the one before (and is to be dropped).
  bool IsRepeat(int64_t position_us, int64_t now_us);
  void Reset() { last_.reset(); }

 private:
  struct Seen {
    int64_t position_us;
    int64_t at_us;
  };
  std::optional<Seen> last_;
};

}  // namespace follow::mpris

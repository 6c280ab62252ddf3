#pragma once
// A kind of player the program can follow: MPRIS players on the session
// bus, mpv over its JSON IPC, the Windows media session. A source finds its
// players, tells what it learns of their state, and passes the user's
// transport commands on. Everything it tells comes on the program's thread,
// from the event loop, never from inside one of its own calls.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace follow {

enum class PlayStatus { kStopped, kPaused, kPlaying };

// What one report says; a field left empty is not known from it.
struct PlayerReport {
  std::optional<PlayStatus> status;
  // The player's position at the moment the report reached us, in
  // microseconds of the film (64-bit: past 35 minutes a 32-bit count wraps).
  std::optional<int64_t> position_us;
  // Film seconds per second while playing (1 = normal speed).
  std::optional<double> rate;
  // The player says it jumped (MPRIS Seeked, an mpv seek): re-align at once.
  bool seeked = false;
};

// A report of the status alone.
inline PlayerReport StatusReport(PlayStatus status) {
  PlayerReport report;
  report.status = status;
  return report;
}

struct PlayerInfo {
  // Unique among every source's players and stable while the player lives:
  // "mpris:org.mpris.MediaPlayer2.vlc", "mpv:/tmp/mpv.sock",
  // "media-session:<app id>".
  std::string id;
  // For the user: MPRIS Identity, "mpv", the media session's app name.
  std::string name;
  PlayStatus status = PlayStatus::kStopped;
  // False for a player that tells play and pause but no position.
  bool publishes_position = true;
  bool can_play_pause = false;
  bool can_seek = false;
};

class PlayerSource {
 public:
  virtual ~PlayerSource() = default;

  // Connects to where the players are, for a source made to wait (so that
  // the program's start-up need not): from then on it finds players. Again
  // does nothing, and so does a source that started when made.
  virtual void Start() {}

  // The players this source sees now.
  virtual std::vector<PlayerInfo> Players() const = 0;

  // The player followed: its position is read (at most 4 times a second
  // while it plays) and told through OnReport. nullopt: none is followed.
  // Watching a player that is not (yet) there waits for it.
  virtual void Watch(const std::optional<std::string>& id) = 0;

  // The user's transport on the panel, passed to the player. False when
  // this player cannot do it (nothing was sent).
  virtual bool Play(const std::string& id) = 0;
  virtual bool Pause(const std::string& id) = 0;
  virtual bool Stop(const std::string& id) = 0;
  virtual bool SetPosition(const std::string& id, int64_t position_us) = 0;

  // A player appeared or vanished, or its name, status or abilities
  // changed: read Players() again.
  std::function<void()> OnPlayersChanged;
  // What the watched player told or what was read of it.
  std::function<void(const std::string& id, const PlayerReport& report)> OnReport;
  // One clear notice for the user (a missing system service, a refused
  // connection), told once, not at every retry.
  std::function<void(const std::string& text)> OnNotice;
};

}  // namespace follow

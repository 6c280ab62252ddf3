/*
 * Follows one player out of several sources and drives the playback from a clock fed with that
 * player's reports. A source's list change leads to Resolve, which picks a player and has
 * StartFollowing watch it and hand the clock to the playback; later reports go through Reported
 * into the same clock. Transport calls are offered to the player first, and when it does not take
 * them, Suspend lets our own clock carry on. A player that vanishes stays in `followed_` with
 * `gone_` set, so it is recognised when it returns. Sources are started separately, by
 * StartSources.
 */
#include "follow/player_follower.h"

#include <utility>

#include "playback/playback.h"

namespace follow {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The players a choice may pick from.
bool Offered(const FollowChoice& choice, const PlayerInfo& player) {
  using Kind = FollowChoice::Kind;
  switch (choice.kind) {
    case Kind::kOff: return false;
    case Kind::kAuto: return true;
    case Kind::kMpris: return StartsWith(player.id, "mpris:");
    // The whole id must match: with the path /tmp/m only "mpv:/tmp/m" is offered, not another
    // mpv's socket.
    case Kind::kMpv: return player.id == "mpv:" + choice.mpv_path;
    case Kind::kMediaSession: return StartsWith(player.id, "media-session:");
    case Kind::kPlayer: return player.id == choice.player_id;
  }
  return false;
}

}  // namespace

PlayerFollower::PlayerFollower(telvora::PlaybackHost& host, telvora::Playback& playback,
                               std::vector<std::unique_ptr<PlayerSource>> sources)
    : host_(host), playback_(playback), sources_(std::move(sources)), clock_(host) {
  for (const std::unique_ptr<PlayerSource>& source : sources_) {
    source->OnPlayersChanged = [this] { Resolve(); };
    source->OnReport = [this](const std::string& id, const PlayerReport& report) {
      Reported(id, report);
    };
    source->OnNotice = [this](const std::string& text) { SourceNotice(text); };
  }
}

// The callbacks capture `this`, so they are cut first: a source destroyed along with the members
// cannot call into a follower already going away.
PlayerFollower::~PlayerFollower() {
  for (const std::unique_ptr<PlayerSource>& source : sources_) {
    source->OnPlayersChanged = nullptr;
    source->OnReport = nullptr;
    source->OnNotice = nullptr;
  }
  // The model must not keep a clock or a transport that goes with us.
  if (playback_.player_transport == this) playback_.player_transport = nullptr;
  if (playback_.following()) playback_.StopFollowing();
}

void PlayerFollower::StartSources() {
  // The flag is set by the first call, which makes later calls do nothing.
  if (std::exchange(sources_started_, true)) return;
  for (const std::unique_ptr<PlayerSource>& source : sources_) source->Start();
}

std::vector<PlayerInfo> PlayerFollower::Players() const {
  std::vector<PlayerInfo> players;
  for (const std::unique_ptr<PlayerSource>& source : sources_) {
    for (PlayerInfo& player : source->Players()) players.push_back(std::move(player));
  }
  return players;
}

// Asks the sources' current lists, so the result is null once the player is no longer listed.
// Callers must check it.
PlayerSource* PlayerFollower::SourceOf(const std::string& id) const {
  for (const std::unique_ptr<PlayerSource>& source : sources_) {
    for (const PlayerInfo& player : source->Players()) {
      if (player.id == id) return source.get();
    }
  }
  return nullptr;
}

void PlayerFollower::Choose(const FollowChoice& choice) {
  choice_ = choice;
  if (clock_.suspended()) {
    clock_.Resume();
    suspension_.clear();
  }
  if (choice_.kind != FollowChoice::Kind::kOff) {
    // `choice_` is already the new one here; with the old kOff, SourceNotice would just hold the
    // texts again. The exchange empties the list first, so each held text is told once.
    for (const std::string& text : std::exchange(held_notices_, {})) SourceNotice(text);
  }
  if (followed_ && !gone_) {
    // The same player chosen again: what it says now counts at once.
    if (PlayerSource* source = SourceOf(followed_->id)) source->Watch(followed_->id);
  }
  Resolve();
}

// The order of preference is the player already followed, then the first one playing, then, for a
// named choice, the first one offered. With A paused and B playing, Auto takes B; if A is already
// followed and still listed, A is kept.
std::optional<PlayerInfo> PlayerFollower::Pick(const std::vector<PlayerInfo>& players) const {
  const PlayerInfo* playing = nullptr;
  const PlayerInfo* first = nullptr;
  for (const PlayerInfo& player : players) {
    if (!Offered(choice_, player)) continue;
    // A player followed is kept while it exists.
    if (followed_ && player.id == followed_->id) return player;
    if (!first) first = &player;
    if (!playing && player.status == PlayStatus::kPlaying) playing = &player;
  }
  if (playing) return *playing;
  // A player named by the user is followed even while it stands still.
  using Kind = FollowChoice::Kind;
  const bool named = choice_.kind == Kind::kPlayer || choice_.kind == Kind::kMpv ||
                     choice_.kind == Kind::kMediaSession;
  // While the followed player is gone, another one standing still does not replace it. If one
  // media session vanishes and a second is paused, the second is taken only once it plays.
  if (named && first && !(followed_ && gone_)) return *first;
  return std::nullopt;
}

void PlayerFollower::Resolve() {
  if (choice_.kind == FollowChoice::Kind::kOff) {
    for (const std::unique_ptr<PlayerSource>& source : sources_) source->Watch(std::nullopt);
    followed_.reset();
    gone_ = false;
    // Cleared only if it is ours, so a transport set by someone else stays.
    if (playback_.player_transport == this) playback_.player_transport = nullptr;
    if (playback_.following()) playback_.StopFollowing();
    Changed();
    return;
  }
  const std::optional<PlayerInfo> pick = Pick(Players());
  if (pick && (!followed_ || followed_->id != pick->id)) {
    StartFollowing(*pick);
  } else if (pick) {
    // Refreshes the copy, since CanSeek and StateText read its fields between list changes.
    followed_ = *pick;
    if (gone_) {
      // Back: followed again from what it says now.
      gone_ = false;
      if (PlayerSource* source = SourceOf(pick->id)) source->Watch(pick->id);
      if (clock_.Take(StatusReport(pick->status))) playback_.FollowedClockMoved();
    }
  } else if (followed_ && !gone_) {
    // Set before the notice and tested above, so further list changes while the player is away do
    // not tell it again. `followed_` is kept: its id is what Pick compares when the player
    // returns.
    gone_ = true;
    clock_.Lose();
    playback_.FollowedClockMoved();
    Notice(followed_->name + " is gone: the cue stays until it comes back.");
  }
  Changed();
}

void PlayerFollower::StartFollowing(const PlayerInfo& player) {
  for (const std::unique_ptr<PlayerSource>& source : sources_) {
    // The source that lists the player is told to watch it, and the others get nullopt, which ends
    // a watch left from the player before.
    bool owns = false;
    for (const PlayerInfo& p : source->Players()) owns |= p.id == player.id;
    source->Watch(owns ? std::optional<std::string>(player.id) : std::nullopt);
  }
  followed_ = player;
  gone_ = false;
  suspension_.clear();
  // Reset has to come before Take, or the new player's status would go with the old state. The
  // playback gets the clock after both.
  clock_.Reset();
  clock_.Take(StatusReport(player.status));
  playback_.player_transport = this;
  playback_.Follow(clock_);
}

void PlayerFollower::Reported(const std::string& id, const PlayerReport& report) {
  // Drops reports from a player other than the followed one, such as a late one after a switch.
  if (!followed_ || id != followed_->id) return;
  // A report may carry a position alone; the last known status then stays.
  if (report.status) followed_->status = *report.status;
  if (clock_.Take(report)) playback_.FollowedClockMoved();
}

void PlayerFollower::Play() {
  if (!followed_) return;
  // With the player gone or our own clock running, no source is asked and the command acts on the
  // clock directly. Suspend is skipped if already suspended, so its notice is not repeated with
  // each command.
  PlayerSource* source = gone_ || clock_.suspended() ? nullptr : SourceOf(followed_->id);
  if (source && source->Play(followed_->id)) return;
  if (!clock_.suspended()) Suspend("play");
  clock_.Run();
  playback_.FollowedClockMoved();
}

void PlayerFollower::Pause() {
  if (!followed_) return;
  // Works as a toggle: with the clock standing still it asks the player to play. The direction is
  // fixed before anything is sent, so the request, the notice and the fallback agree.
  const bool resume = !clock_.running();
  PlayerSource* source = gone_ || clock_.suspended() ? nullptr : SourceOf(followed_->id);
  if (source && (resume ? source->Play(followed_->id) : source->Pause(followed_->id))) return;
  if (!clock_.suspended()) Suspend(resume ? "play" : "pause");
  if (resume) {
    clock_.Run();
  } else {
    clock_.Hold();
  }
  playback_.FollowedClockMoved();
}

void PlayerFollower::Stop() {
  if (!followed_) return;
  PlayerSource* source = gone_ || clock_.suspended() ? nullptr : SourceOf(followed_->id);
  if (source && source->Stop(followed_->id)) return;
  if (!clock_.suspended()) Suspend("stop");
  clock_.Hold();
  clock_.MoveTo(0);
  playback_.FollowedClockMoved();
}

void PlayerFollower::SeekTo(int64_t position_ms) {
  if (!followed_) return;
  PlayerSource* source = gone_ || clock_.suspended() ? nullptr : SourceOf(followed_->id);
  // The playback counts in milliseconds, sources in microseconds: 1500 ms is sent as 1,500,000.
  if (source && source->SetPosition(followed_->id, position_ms * 1000)) return;
  if (!clock_.suspended()) Suspend("seek");
  clock_.MoveTo(position_ms);
  playback_.FollowedClockMoved();
}

// Tells whether the player itself can be moved. SeekTo does not consult it; it tries the source
// and falls back on our own clock.
bool PlayerFollower::CanSeek() const {
  return followed_ && !gone_ && !clock_.suspended() && followed_->can_seek;
}

// Needs `followed_` set, which each caller checks first. The player stays followed, so choosing it
// again lets Choose resume the clock and watch it anew.
void PlayerFollower::Suspend(const std::string& what) {
  clock_.Suspend();
  suspension_ = what;
  Notice(followed_->name + " cannot " + what + " from here: Telvora's own clock takes over. "
         "Choose " + followed_->name + " under Player to follow it again.");
  Changed();
}

void PlayerFollower::Notice(const std::string& text) {
  if (OnNotice) OnNotice(text);
}

void PlayerFollower::SourceNotice(const std::string& text) {
  // Nothing to say while our own clock is wanted: told once a player is.
  if (choice_.kind == FollowChoice::Kind::kOff) {
    held_notices_.push_back(text);
    return;
  }
  // Without a handler of their own, source notices go the way of the follower's notices.
  if (OnSourceNotice) {
    OnSourceNotice(text);
  } else {
    Notice(text);
  }
}

void PlayerFollower::Changed() {
  if (OnStateChanged) OnStateChanged();
}

// The first matching state wins, so the order counts: a player that vanished while our own clock
// runs reads as gone, not as "own clock".
std::string PlayerFollower::StateText() const {
  using Kind = FollowChoice::Kind;
  if (choice_.kind == Kind::kOff) return "Own clock";
  if (!followed_) {
    switch (choice_.kind) {
      // Short: the panel's read-out has room for about sixteen letters.
      case Kind::kMpv: return "mpv not found";
      case Kind::kMediaSession: return "No session";
      case Kind::kPlayer: return "Not found";
      default: return "Auto: none plays";
    }
  }
  if (gone_) return followed_->name + " is gone";
  if (clock_.suspended()) return followed_->name + ": own clock";
  if (!followed_->publishes_position) return followed_->name + ": play/pause only";
  return followed_->name;
}

}  // namespace follow

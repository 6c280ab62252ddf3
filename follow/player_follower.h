#pragma once
// Follows the player the user chose: picks it among the sources' players,
// watches it, feeds its reports to the follow clock and puts the model on
// that clock. The panel's transport goes to the player; where the player
// cannot take a command, our clock takes it and following is suspended
// until the user chooses the player again. A player that vanishes leaves
// its cue held; following resumes when it comes back.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "follow/follow_choice.h"
#include "follow/follow_clock.h"
#include "follow/player_source.h"
#include "playback/player_transport.h"

namespace telvora {
class Playback;
class PlaybackHost;
}  // namespace telvora

namespace follow {

class PlayerFollower : private telvora::PlayerTransport {
 public:
  PlayerFollower(telvora::PlaybackHost& host, telvora::Playback& playback,
                 std::vector<std::unique_ptr<PlayerSource>> sources);
  ~PlayerFollower() override;
  PlayerFollower(const PlayerFollower&) = delete;
  PlayerFollower& operator=(const PlayerFollower&) = delete;

  const FollowChoice& choice() const { return choice_; }
  // Choosing the followed player again also ends a suspension.
  void Choose(const FollowChoice& choice);

  // Starts the sources (PlayerSource::Start), once.
  void StartSources();

  // Every player the sources see now, for the user's list.
  std::vector<PlayerInfo> Players() const;
  // The player followed (or waited for, once seen); nullopt with our own clock.
  const std::optional<PlayerInfo>& followed() const { return followed_; }
  bool player_gone() const { return gone_; }
  bool suspended() const { return clock_.suspended(); }

  // A few words for the panel: what is followed and how it stands.
  std::string StateText() const;
  // A longer sentence for the user when the state changes (a player gone,
  // a command the player cannot take); empty when there is nothing to say.
  std::function<void(const std::string& text)> OnNotice;
  // What a source told once (a missing system service, a player that does
  // not answer): the user should read it, not just glimpse it. Without
  // this, it goes to OnNotice too.
  std::function<void(const std::string& text)> OnSourceNotice;
  // StateText changed.
  std::function<void()> OnStateChanged;

  FollowClock& clock() { return clock_; }

 private:
  // PlayerTransport: the panel's commands while following.
  void Play() override;
  void Pause() override;
  void Stop() override;
  void SeekTo(int64_t position_ms) override;
  bool CanSeek() const override;

  void Resolve();
  std::optional<PlayerInfo> Pick(const std::vector<PlayerInfo>& players) const;
  void StartFollowing(const PlayerInfo& player);
  void Reported(const std::string& id, const PlayerReport& report);
  PlayerSource* SourceOf(const std::string& id) const;
  // The player cannot take a command: our clock takes it from here.
  void Suspend(const std::string& why);
  void Notice(const std::string& text);
  void SourceNotice(const std::string& text);
  void Changed();

  telvora::PlaybackHost& host_;
  telvora::Playback& playback_;
  std::vector<std::unique_ptr<PlayerSource>> sources_;
  FollowChoice choice_;
  FollowClock clock_;
  std::optional<PlayerInfo> followed_;
  bool gone_ = false;
  bool sources_started_ = false;
  std::string suspension_;
  // Notices of the sources wait until the user wants a player followed.
  std::vector<std::string> held_notices_;
};

}  // namespace follow

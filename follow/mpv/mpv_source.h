#pragma once
// Follows one mpv through its JSON IPC (`mpv --input-ipc-server=PATH`): a
// Unix socket on Linux, a named pipe `\\.\pipe\NAME` on Windows. Its one
// player is "mpv:PATH", named "mpv", listed while mpv answers. It observes
// time-pos, pause, speed and idle-active. Positions are reported at most
// every 250 ms (one held back goes out at the latest after 500 ms), every
// other change at once. A seek, or a file's start, is reported with
// `seeked` set once mpv plays again (playback-restart) and has told the new
// time-pos, in whichever order those come. When nothing listens at PATH it
// says so once and tries again every second, quietly.
//
// Create it with the platform's link: CreateMpvSource (create_mpv_source.h)
// on Linux and Windows, or this constructor with any IpcLink (tests).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "follow/mpv/ipc_link.h"
#include "follow/mpv/line_buffer.h"
#include "follow/mpv/mpv_protocol.h"
#include "follow/player_source.h"

namespace follow {

class MpvSource : public PlayerSource {
 public:
  // The state of the connection to mpv.
  enum class Connection {
    kConnecting,    // not yet connected since the start
    kConnected,     // open; the player is listed once mpv told its state
    kReconnecting,  // lost after being connected: trying again quietly
  };

  static constexpr int64_t kRetryUs = 1'000'000;
  static constexpr int64_t kPositionEveryUs = 250'000;
  // A time-pos held back goes out with the next one due, or by its own
  // alarm this long after the last report, as mpv told it (mpv telling no
  // more: paused, or stalled). While playing, mpv's next time-pos comes
  // first and no alarm runs.
  static constexpr int64_t kHeldPositionUs = 500'000;

  // `path` as given to mpv's --input-ipc-server. The first attempt is made
  // from the event loop, so set the callbacks before it runs.
  MpvSource(std::string path, std::unique_ptr<mpv::IpcLink> link);
  ~MpvSource() override;
  MpvSource(const MpvSource&) = delete;
  MpvSource& operator=(const MpvSource&) = delete;

  const std::string& player_id() const { return id_; }
  Connection connection() const { return connection_; }

  std::vector<PlayerInfo> Players() const override;
  void Watch(const std::optional<std::string>& id) override;
  bool Play(const std::string& id) override;
  bool Pause(const std::string& id) override;
  bool Stop(const std::string& id) override;
  bool SetPosition(const std::string& id, int64_t position_us) override;

 private:
  void Attempt();
  void Connected();
  void Lost(bool at_once);
  void Received(std::string_view bytes);
  void Handle(const mpv::Message& message);
  void AlarmDue();
  void Rearm();
  // Whether mpv has told everything observed since it connected.
  bool listed() const;
  PlayStatus status() const;
  bool TakesCommands(const std::string& id) const;
  void SendCommand(std::string line);
  // The last time-pos carried on to now at the speed while playing.
  std::optional<int64_t> PositionNow();
  // Tells the watched player's state (with `seeked`).
  // `carried`: the last time-pos carried on to now (else as mpv told it).
  void Report(bool seeked, bool carried = true);
  void PlayersChanged();

  std::string path_;
  std::string id_;
  std::unique_ptr<mpv::IpcLink> link_;
  mpv::LineBuffer lines_;
  Connection connection_ = Connection::kConnecting;
  bool notice_told_ = false;
  int64_t next_request_id_ = 1;
  bool watched_ = false;

  // What mpv told since it connected.
  unsigned observed_told_ = 0;  // one bit per property
  bool paused_ = false;
  bool idle_ = false;
  double speed_ = 1.0;
  std::optional<int64_t> time_pos_us_;
  int64_t time_pos_at_us_ = 0;  // when it came
  bool seeking_ = false;        // between a seek and playback-restart
  bool seek_position_seen_ = false;      // a time-pos came while seeking
  bool awaiting_seek_position_ = false;  // played again, the new time-pos not yet told
  bool was_listed_ = false;
  PlayStatus listed_status_ = PlayStatus::kStopped;

  // Due times on the link's clock (nullopt: nothing due).
  std::optional<int64_t> attempt_due_;
  std::optional<int64_t> report_due_;  // a report held back or deferred
  bool position_held_ = false;         // ... for a time-pos held back
  int64_t last_report_us_ = 0;
  bool reported_once_ = false;
};

}  // namespace follow

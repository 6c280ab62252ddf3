#pragma once
// A tiny MPRIS player of the test's own, on its own connection to the
// test's bus. It exists because no real program here shows the faults that
// players out there have: it can leave Position out, let the position count
// on while paused, send each Seeked twice, send a Seeked as it starts, and
// play hours in (positions far past what 32 bits of microseconds hold).
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

#include "follow/player_source.h"

namespace telvora::testing {

struct PlayerFaults {
  bool no_position = false;          // Get Position fails, GetAll leaves it out
  bool counts_while_paused = false;  // Position keeps counting in a pause
  bool seeked_twice = false;         // every Seeked is sent twice
  bool seeked_at_start = false;      // a Seeked to 0 right after taking its name
  bool no_control = false;           // CanControl false: takes no commands
  bool position_only_by_get = false;  // GetAll leaves Position out, Get answers it
  // Tells a change by naming the property invalidated, without its value.
  bool changes_without_values = false;
};

class FaultPlayer : public QDBusVirtualObject {
 public:
  // Takes "org.mpris.MediaPlayer2.<suffix>" on the bus at `bus_address`,
  // playing from `start_us`.
  FaultPlayer(const std::string& bus_address, const std::string& suffix, PlayerFaults faults,
              int64_t start_us, const std::string& identity = "Fault Player");
  ~FaultPlayer() override;

  std::string bus_name() const { return bus_name_.toStdString(); }
  std::string player_id() const { return "mpris:" + bus_name(); }

  // Its own position, as it would answer Position now.
  int64_t PositionUs() const;
  // The true position (a pause holds it, whatever the faults).
  int64_t TruePositionUs() const;
  void SetStatus(follow::PlayStatus status);
  void SeekTo(int64_t position_us);  // and sends Seeked
  void SetRate(double rate);
  // The next track: a new mpris:trackid, from its start (no Seeked, as
  // players do); SetPosition names the track it is for.
  void NextTrack();
  // One more name for the same player (as VLC's ".instance<pid>").
  void AlsoTakeName(const std::string& suffix);

  int position_reads() const { return position_reads_; }
  QString last_command() const { return last_command_; }

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  void SendSeeked(int64_t position_us);
  void SendChanged(const QVariantMap& changed);
  QString TrackId() const;
  QVariantMap PlayerProperties(bool for_get_all = false) const;

  PlayerFaults faults_;
  QString connection_name_;
  QDBusConnection bus_;
  QString bus_name_;
  QString identity_;
  follow::PlayStatus status_ = follow::PlayStatus::kPlaying;
  double rate_ = 1.0;
  // Position = anchor + time since the anchor x rate while it counts.
  int64_t anchor_us_ = 0;
  int64_t true_anchor_us_ = 0;
  QElapsedTimer since_anchor_;
  int track_ = 1;
  int position_reads_ = 0;
  QString last_command_;
};

}  // namespace telvora::testing

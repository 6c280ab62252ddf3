#pragma once
// The MPRIS source's work on the bus: the players found by their names,
// their properties and signals, the watched player's Position reads and the
// transport calls. A QObject because Qt D-Bus delivers signals to slots.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "follow/mpris/dbus_values.h"
#include "follow/mpris/mpris_rules.h"
#include "follow/player_source.h"

namespace follow::mpris {

class BusLink : public QObject {
  Q_OBJECT

 public:
  // Where the connection comes from, and whether a lost one can be opened again.
  enum class Origin { kSessionBus, kAddress, kGiven };

  BusLink(PlayerSource& source, Origin origin, QString bus_address, const QDBusConnection& given);
  ~BusLink() override;
  BusLink(const BusLink&) = delete;
  BusLink& operator=(const BusLink&) = delete;

  // Connects, and checks the connection from then on. The session bus's
  // link waits for it; the others start when made.
  void Start();
  std::vector<PlayerInfo> Players() const;
  void Watch(const std::optional<std::string>& id);

  enum class Transport { kPlay, kPause, kStop, kSetPosition };
  bool Command(const std::string& id, Transport transport, int64_t position_us);

 private slots:
  void OnNameOwnerChanged(const QString& name, const QString& old_owner, const QString& new_owner,
                          const QDBusMessage& message);
  void OnPropertiesChanged(const QString& interface_name, const QVariantMap& changed,
                           const QStringList& invalidated, const QDBusMessage& message);
  void OnSeeked(qlonglong position_us, const QDBusMessage& message);

 private:
  struct Player {
    std::vector<std::string> bus_names;  // every name its owner holds
    std::string bus_name;                // the one its id comes from
    std::string id;
    QString identity;
    std::optional<uint32_t> process_id;  // of the connection that owns the names
    bool ready = false;  // both interfaces read once: listed from then on
    int initial_reads = 0;
    PlayStatus status = PlayStatus::kStopped;
    double rate = 1.0;
    bool can_play = false;
    bool can_pause = false;
    bool can_seek = false;
    bool can_control = false;
    bool publishes_position = true;
    QString track_id;
    SeekedFilter seeked_filter;
  };

  int64_t NowUs() const;
  void Post(std::function<void()> task);
  void PostPlayersChanged();
  void Notice(const QString& text);
  void Tell(const Player& player, PlayerReport report);

  // The connection's life.
  void CheckConnection();
  bool TryConnect();
  void ConnectionLost();
  void AsyncCall(const QString& service, const QString& interface_name, const QString& method,
                 const QVariantList& arguments, std::function<void(const QDBusMessage&)> done);

  // Players found and gone.
  void ListPlayers();
  void NameOwned(const QString& name, const QString& owner);
  void NameReleased(const QString& name, const QString& owner);
  void RemovePlayer(const QString& owner);
  void ReadAll(const QString& owner);
  void InitialReadDone(const QString& owner);
  void Apply(const QString& owner, const PlayerProperties& properties, bool told_by_player);
  // Another connection of the same program, with the same Identity, under a
  // name preferred to this one's (VLC: "vlc" beside "vlc.instance<pid>").
  bool HiddenBehindAnother(const Player& player) const;
  Player* WatchedPlayer(QString* owner = nullptr);
  bool IsWatched(const Player& player) const;

  // The watched player's position.
  void StartWatching();
  void RequestPositionRead();
  void SendPositionRead();

  PlayerSource& source_;
  const Origin origin_;
  const QString bus_address_;
  QDBusConnection bus_;
  QString own_connection_name_;  // set while bus_ is a connection this link opened
  int connection_count_ = 0;
  bool started_ = false;
  bool connected_ = false;
  bool noticed_ = false;  // one notice per outage
  int generation_ = 0;    // replies from an older connection are dropped
  QTimer health_timer_;
  QElapsedTimer clock_;

  std::map<QString, Player> players_;  // by the owner's unique name
  std::map<QString, QString> owners_;  // well-known name -> unique name
  std::optional<std::string> watched_id_;
  bool players_changed_posted_ = false;

  ReadGate read_gate_;
  bool read_wanted_ = false;
  QTimer read_timer_;
};

}  // namespace follow::mpris

#pragma once
// MPRIS players on the D-Bus session bus (VLC, mpv with mpv-mpris,
// browsers, most desktop players), followed through Qt D-Bus.
//
//   follow::MprisSource source;              // the user's session bus,
//   source.Start();                          //   connected from Start()
//   follow::MprisSource source(connection);  // a bus of one's own (tests)
//   follow::MprisSource source(address);     // a bus by its address, reconnected
//
// Create it on the program's thread once the Qt application exists; it
// tells everything from that thread's event loop. Players appear and vanish
// with their names; the watched one's Position is read asynchronously, at
// most 4 times a second while it plays, and each status, rate and Seeked is
// told at once. A bus that is missing or lost gets one notice, then the
// source tries again every few seconds (not for a connection given to it,
// which it cannot open again).
#include <QDBusConnection>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "follow/player_source.h"

namespace follow {

namespace mpris {
class BusLink;
}

class MprisSource : public PlayerSource {
 public:
  // The session bus of DBUS_SESSION_BUS_ADDRESS, connected by Start(): the
  // program starts it once its splash is up.
  MprisSource();
  // The bus at `bus_address` ("unix:path=..."), connected again when lost.
  explicit MprisSource(const QString& bus_address);
  // This connection, as it is.
  explicit MprisSource(const QDBusConnection& bus);
  ~MprisSource() override;
  MprisSource(const MprisSource&) = delete;
  MprisSource& operator=(const MprisSource&) = delete;

  void Start() override;
  std::vector<PlayerInfo> Players() const override;
  void Watch(const std::optional<std::string>& id) override;
  bool Play(const std::string& id) override;
  bool Pause(const std::string& id) override;
  bool Stop(const std::string& id) override;
  bool SetPosition(const std::string& id, int64_t position_us) override;

 private:
  std::unique_ptr<mpris::BusLink> link_;
};

// The session bus's source, for the program's list of sources.
std::unique_ptr<PlayerSource> CreateMprisSource();

}  // namespace follow

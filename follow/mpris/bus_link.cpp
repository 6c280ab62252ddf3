/*
 * Keeps a table of MPRIS players by the unique name of their bus connection, and tells the source
 * what changes. A connection subscribes to signals and then lists names; each new owner is read in
 * full, and only then counts as ready and shows in Players(). Later signals update the stored
 * values. One player at a time is watched by id: its status, rate and position go out as reports,
 * while the others only raise list changes. Calls are asynchronous, so reply handlers that touch a
 * player look it up again, and an event loop must be running.
 */
#include "follow/mpris/bus_link.h"

#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace follow::mpris {

namespace {

// Used both as the service and as the interface name in calls to the bus itself, which has the
// same string for the two.
const QString kDBusService = QStringLiteral("org.freedesktop.DBus");
const QString kDBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kPlayerPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// A player that does not answer within this is asked again later; the
// default of 25 s would hold the next read back for as long.
constexpr int kCallTimeoutMs = 2000;
constexpr int kHealthCheckMs = 2000;

// The errors that mean "this player has no Position", as opposed to a
// player that is slow or gone.
bool MeansNoSuchProperty(const QDBusError& error) {
  // The listed errors say nothing about the property, so the read may be tried again. Anything
  // else, an unfamiliar error included, counts as no Position, which ends the reads instead of
  // repeating them without end.
  switch (error.type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
    case QDBusError::NoMemory:
    case QDBusError::NoServer:
    case QDBusError::LimitsExceeded:
      return false;
    default:
      return true;
  }
}

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

BusLink::BusLink(PlayerSource& source, Origin origin, QString bus_address,
                 const QDBusConnection& given)
    : source_(source), origin_(origin), bus_address_(std::move(bus_address)), bus_(given) {
  clock_.start();
  health_timer_.setInterval(kHealthCheckMs);
  connect(&health_timer_, &QTimer::timeout, this, &BusLink::CheckConnection);
  read_timer_.setSingleShot(true);
  read_timer_.setTimerType(Qt::PreciseTimer);
  connect(&read_timer_, &QTimer::timeout, this, &BusLink::RequestPositionRead);
  // A notice raised while connecting here is posted, not called, so it waits for the event loop
  // and reaches a handler the source sets after making this object.
  if (origin_ != Origin::kSessionBus) Start();
}

void BusLink::Start() {
  if (started_) return;
  started_ = true;
  // Started before the first attempt because TryConnect() may stop the timer; the other way round,
  // the retries would be switched on again.
  health_timer_.start();
  TryConnect();
}

BusLink::~BusLink() {
  // Closes only a connection opened under a name of its own. The shared session connection and a
  // given one may be in use elsewhere in the process, and leave this name empty.
  if (!own_connection_name_.isEmpty()) QDBusConnection::disconnectFromBus(own_connection_name_);
}

// Counts from the constructor on a clock that does not follow changes of the system time, so only
// differences between two values mean anything. 2,500,900 ns gives 2500.
int64_t BusLink::NowUs() const { return clock_.nsecsElapsed() / 1000; }

// Runs the task from the event loop with this object as its context, so a task still queued when
// the link is destroyed is dropped and does not touch freed members.
void BusLink::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

// Several changes before the event loop runs become one call: a status and a track id that change
// together announce the list once. The flag is cleared before the handler runs, so a change made
// inside the handler is announced again.
void BusLink::PostPlayersChanged() {
  if (players_changed_posted_) return;
  players_changed_posted_ = true;
  Post([this] {
    players_changed_posted_ = false;
    if (source_.OnPlayersChanged) source_.OnPlayersChanged();
  });
}

// Silent after the first text until TryConnect() succeeds and clears the flag. Without that, a bus
// that stays away would give a notice at each retry, every 2 s.
void BusLink::Notice(const QString& text) {
  if (noticed_) return;
  noticed_ = true;
  Post([this, message = text.toStdString()] {
    if (source_.OnNotice) source_.OnNotice(message);
  });
}

// Calls the handler directly, not through Post(), so it runs in the middle of the calling method,
// which may go on using the same player afterwards.
void BusLink::Tell(const Player& player, PlayerReport report) {
  if (source_.OnReport) source_.OnReport(player.id, report);
}

// --- The connection ---------------------------------------------------------

bool BusLink::TryConnect() {
  // A desktop session names its bus in the environment. Without the name
  // there is no bus to find, and asking for one makes libdbus start a
  // helper process to look (again at every retry): say so once instead.
  if (origin_ == Origin::kSessionBus && qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    // Ends the retries for good: the timer is what repeats the attempt, and a second Start()
    // returns at once.
    health_timer_.stop();
    Notice(QStringLiteral("No D-Bus session bus (DBUS_SESSION_BUS_ADDRESS is not set): MPRIS "
                          "players cannot be followed"));
    return false;
  }
  // Connection names are the process's: each link opens its own, and a new
  // one after a loss (Qt keeps a lost connection's name dead).
  static int next_connection_number = 0;
  // Only the first attempt takes the shared session connection. A retry, even after an attempt
  // that failed, opens a private one with the next number, such as telvora-mpris-0 and then
  // telvora-mpris-1.
  if (origin_ == Origin::kSessionBus && connection_count_ == 0) {
    bus_ = QDBusConnection::sessionBus();
  } else if (origin_ != Origin::kGiven) {
    // Must come before the name is overwritten, since the name is the only handle for closing the
    // old connection.
    if (!own_connection_name_.isEmpty()) QDBusConnection::disconnectFromBus(own_connection_name_);
    own_connection_name_ = QStringLiteral("telvora-mpris-%1").arg(next_connection_number++);
    bus_ = origin_ == Origin::kAddress
               ? QDBusConnection::connectToBus(bus_address_, own_connection_name_)
               : QDBusConnection::connectToBus(QDBusConnection::SessionBus, own_connection_name_);
  }
  ++connection_count_;
  if (!bus_.isConnected()) {
    const QString why = bus_.lastError().message();
    Notice(QStringLiteral("No D-Bus session bus%1: MPRIS players cannot be followed until it is there")
               .arg(why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
    return false;
  }
  // Subscribed before the names are listed, so a player that starts in between is found by the
  // signal, the listing or both; NameOwned() ignores the second telling. The empty service name
  // accepts any sender, which is why the slots look at who sent the message.
  const bool subscribed =
      bus_.connect(QString(), kDBusPath, kDBusService, QStringLiteral("NameOwnerChanged"), this,
                   SLOT(OnNameOwnerChanged(QString, QString, QString, QDBusMessage))) &&
      bus_.connect(QString(), kPlayerPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"),
                   this, SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage))) &&
      bus_.connect(QString(), kPlayerPath, kPlayerInterface, QStringLiteral("Seeked"), this,
                   SLOT(OnSeeked(qlonglong, QDBusMessage)));
  if (!subscribed) {
    Notice(QStringLiteral("The D-Bus session bus refused to pass on the players' signals (%1)")
               .arg(bus_.lastError().message()));
    return false;
  }
  // Raised before ListPlayers(), because AsyncCall() stores the current number with each call and
  // drops the reply if it has changed since.
  ++generation_;
  connected_ = true;
  noticed_ = false;
  ListPlayers();
  return true;
}

// A loss found at one tick is only recorded; the first attempt to reconnect comes at the next, 2 s
// later. A given connection is not reopened, because this link does not know how it was made.
void BusLink::CheckConnection() {
  if (connected_) {
    if (!bus_.isConnected()) ConnectionLost();
    return;
  }
  if (origin_ != Origin::kGiven) TryConnect();
}

// Forgets all that came from the old connection but keeps watched_id_, so the watch resumes by
// itself when a player with that id is ready again.
void BusLink::ConnectionLost() {
  connected_ = false;
  ++generation_;
  Notice(QStringLiteral("The D-Bus session bus is gone: MPRIS players cannot be followed until it is back"));
  // Taken before the table is cleared. Players still being read were never listed, so losing just
  // those changes nothing for the source.
  const bool had_players = std::any_of(players_.begin(), players_.end(),
                                       [](const auto& entry) { return entry.second.ready; });
  players_.clear();
  owners_.clear();
  // The answer to a read in flight will be dropped for its old generation, so the gate is released
  // here; otherwise no position would be read after a reconnect.
  read_gate_.Answered();
  read_wanted_ = false;
  read_timer_.stop();
  if (had_players) PostPlayersChanged();
}

// Hands done the reply whatever its type, so a timeout arrives there as an error message and done
// must check. After a loss of the connection done is not called at all, so state that waits for a
// reply has to be reset in ConnectionLost().
void BusLink::AsyncCall(const QString& service, const QString& interface_name,
                        const QString& method, const QVariantList& arguments,
                        std::function<void(const QDBusMessage&)> done) {
  const bool to_bus = service == kDBusService;
  QDBusMessage call = QDBusMessage::createMethodCall(service, to_bus ? kDBusPath : kPlayerPath,
                                                     interface_name, method);
  call.setArguments(arguments);
  // The watcher is a child of this link and goes with it, so no reply can run a handler on a
  // destroyed object.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, generation = generation_, done = std::move(done)](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            if (generation == generation_) done(finished->reply());
          });
}

// --- Players found and gone -------------------------------------------------

void BusLink::ListPlayers() {
  // Names alone are not enough: signals carry the sender's unique name, such as :1.42, so the
  // owner of each player name is asked for and becomes the key in players_.
  AsyncCall(kDBusService, kDBusService, QStringLiteral("ListNames"), {},
            [this](const QDBusMessage& reply) {
              if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
              for (const QString& name : reply.arguments().at(0).toStringList()) {
                if (!IsPlayerBusName(name.toStdString())) continue;
                AsyncCall(kDBusService, kDBusService, QStringLiteral("GetNameOwner"), {name},
                          [this, name](const QDBusMessage& owner_reply) {
                            // A name already gone has no owner: nothing to list.
                            if (owner_reply.type() != QDBusMessage::ReplyMessage ||
                                owner_reply.arguments().isEmpty()) {
                              return;
                            }
                            NameOwned(name, owner_reply.arguments().at(0).toString());
                          });
              }
            });
}

void BusLink::OnNameOwnerChanged(const QString& name, const QString& old_owner,
                                 const QString& new_owner, const QDBusMessage& message) {
  if (message.service() != kDBusService) return;  // only the bus tells owners
  // Names that begin with a colon are the unique names of connections. They are the keys of
  // players_, so the name can be passed on as the owner.
  if (name.startsWith(QLatin1Char(':'))) {
    // A connection closed: every name it held goes with it.
    if (new_owner.isEmpty()) RemovePlayer(name);
    return;
  }
  if (!IsPlayerBusName(name.toStdString())) return;
  if (!old_owner.isEmpty()) NameReleased(name, old_owner);
  if (!new_owner.isEmpty()) NameOwned(name, new_owner);
}

// A name told twice with the same owner is ignored. A further name of a known owner joins that
// player's entry, so one connection with two names stays one player; only an owner not seen before
// gets a new entry and is read.
void BusLink::NameOwned(const QString& name, const QString& owner) {
  if (owner.isEmpty()) return;
  const std::string bus_name = name.toStdString();
  if (const auto previous = owners_.find(name); previous != owners_.end()) {
    if (previous->second == owner) return;  // already known (the listing and a signal)
    NameReleased(name, previous->second);
  }
  owners_[name] = owner;
  const auto found = players_.find(owner);
  if (found != players_.end()) {
    Player& player = found->second;
    player.bus_names.push_back(bus_name);
    // The id is fixed once the player is listed.
    if (!player.ready) {
      player.bus_name = PreferredBusName(player.bus_names);
      player.id = PlayerId(player.bus_name);
    }
    return;
  }
  Player& player = players_[owner];
  player.bus_names = {bus_name};
  player.bus_name = bus_name;
  player.id = PlayerId(bus_name);
  ReadAll(owner);
}

// A player goes with its last name. If it holds two and loses one it stays, and its id does not
// change even when the lost name is the one the id was made from.
void BusLink::NameReleased(const QString& name, const QString& owner) {
  owners_.erase(name);
  const auto found = players_.find(owner);
  if (found == players_.end()) return;
  auto& names = found->second.bus_names;
  names.erase(std::remove(names.begin(), names.end(), name.toStdString()), names.end());
  if (names.empty()) RemovePlayer(owner);
}

// Replies still on their way find no entry for the owner and do nothing. The change is announced
// only for a player that was ready, since an unfinished one never showed in the list.
void BusLink::RemovePlayer(const QString& owner) {
  const auto found = players_.find(owner);
  if (found == players_.end()) return;
  const bool was_listed = found->second.ready;
  for (const std::string& name : found->second.bus_names) owners_.erase(ToQString(name));
  players_.erase(found);
  if (was_listed) PostPlayersChanged();
}

void BusLink::ReadAll(const QString& owner) {
  // One for each call below. Failed and timed-out replies count down too, so a player that answers
  // with errors is still listed, with the defaults for what it did not tell.
  players_[owner].initial_reads = 3;
  // VLC owns its two names from two connections: one program, one player.
  AsyncCall(kDBusService, kDBusService, QStringLiteral("GetConnectionUnixProcessID"), {owner},
            [this, owner](const QDBusMessage& reply) {
              const auto found = players_.find(owner);
              if (found == players_.end()) return;
              if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                found->second.process_id = reply.arguments().at(0).toUInt();
              }
              InitialReadDone(owner);
            });
  AsyncCall(owner, kPropertiesInterface, QStringLiteral("GetAll"), {kRootInterface},
            [this, owner](const QDBusMessage& reply) {
              const auto found = players_.find(owner);
              if (found == players_.end()) return;
              if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                const QVariantMap root = Unwrapped(reply.arguments().at(0)).toMap();
                found->second.identity = Unwrapped(root.value(QStringLiteral("Identity"))).toString();
              }
              InitialReadDone(owner);
            });
  AsyncCall(owner, kPropertiesInterface, QStringLiteral("GetAll"), {kPlayerInterface},
            [this, owner](const QDBusMessage& reply) {
              if (players_.find(owner) == players_.end()) return;
              if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                const PlayerProperties properties =
                    ReadPlayerProperties(Unwrapped(reply.arguments().at(0)).toMap());
                // Some players leave Position out of GetAll and answer Get;
                // one that answers neither tells no position. It is listed
                // once that is known.
                if (!properties.position_us) {
                  // Counted before this reply's own InitialReadDone(). If the other two replies
                  // are in, the count goes from 1 to 2 and back to 1, so the player waits for the
                  // probe; without this it would be listed before it is known whether it has a
                  // position.
                  ++players_[owner].initial_reads;
                  AsyncCall(owner, kPropertiesInterface, QStringLiteral("Get"),
                            {kPlayerInterface, QStringLiteral("Position")},
                            [this, owner](const QDBusMessage& probe) {
                              const auto found = players_.find(owner);
                              if (found == players_.end()) return;
                              const bool answered = probe.type() == QDBusMessage::ReplyMessage &&
                                                    !probe.arguments().isEmpty() &&
                                                    MicrosecondsFrom(probe.arguments().at(0));
                              // A timeout leaves publishes_position true, so a slow player is
                              // asked again once watched. A normal reply that holds no usable
                              // number makes a QDBusError outside the listed types, and so counts
                              // as having no position.
                              if (!answered && MeansNoSuchProperty(QDBusError(probe))) {
                                found->second.publishes_position = false;
                              }
                              InitialReadDone(owner);
                            });
                }
                Apply(owner, properties, false);
              }
              InitialReadDone(owner);
            });
}

// Marks the player ready at the last reply. That must come before StartWatching(), which finds
// ready players only. A Watch() on an id that was not there yet takes effect here.
void BusLink::InitialReadDone(const QString& owner) {
  const auto found = players_.find(owner);
  if (found == players_.end()) return;
  Player& player = found->second;
  if (--player.initial_reads > 0) return;
  player.ready = true;
  PostPlayersChanged();
  if (IsWatched(player)) StartWatching();
}

// Takes in only what differs from the stored values; a property that is absent leaves its field
// alone. The initial read, PropertiesChanged and the reads of invalidated properties all end here.
void BusLink::Apply(const QString& owner, const PlayerProperties& properties,
                    bool told_by_player) {
  const auto found = players_.find(owner);
  if (found == players_.end()) return;
  Player& player = found->second;
  // Two audiences: listed_change is for the list of players, report_change for the watch. A new
  // status sets both; a rate going from 1.0 to 1.5 sets only the second, a new can_pause only the
  // first.
  bool listed_change = false;
  bool report_change = false;
  if (properties.status && *properties.status != player.status) {
    player.status = *properties.status;
    listed_change = report_change = true;
  }
  if (properties.rate && *properties.rate != player.rate) {
    player.rate = *properties.rate;
    report_change = true;
  }
  const auto take = [&listed_change](const std::optional<bool>& value, bool& field) {
    if (value && *value != field) {
      field = *value;
      listed_change = true;
    }
  };
  take(properties.can_play, player.can_play);
  take(properties.can_pause, player.can_pause);
  take(properties.can_seek, player.can_seek);
  take(properties.can_control, player.can_control);
  if (properties.track_id && *properties.track_id != player.track_id) {
    player.track_id = *properties.track_id;
    listed_change = true;  // seeking needs a track id
  }
  // Until then the values are just stored; InitialReadDone() announces them together.
  if (!player.ready) return;
  if (listed_change) PostPlayersChanged();
  if (!IsWatched(player)) return;
  // A player that pushes its position in PropertiesChanged is told at once.
  const bool position_told = told_by_player && properties.position_us && player.publishes_position;
  if (report_change || position_told) {
    PlayerReport report;
    report.status = player.status;
    report.rate = player.rate;
    if (position_told) report.position_us = properties.position_us;
    Tell(player, report);
  }
  // Where a pause held the film, or from where it plays on.
  if (report_change) RequestPositionRead();
}

// The sender is a unique name, so it is looked up as a key of players_, and signals from a
// connection that is not a known player are ignored.
void BusLink::OnPropertiesChanged(const QString& interface_name, const QVariantMap& changed,
                                  const QStringList& invalidated, const QDBusMessage& message) {
  const QString owner = message.service();
  const auto found = players_.find(owner);
  if (found == players_.end()) return;
  if (interface_name == kRootInterface) {
    if (const auto identity = changed.constFind(QStringLiteral("Identity"));
        identity != changed.constEnd()) {
      found->second.identity = Unwrapped(*identity).toString();
      if (found->second.ready) PostPlayersChanged();
    }
    return;
  }
  if (interface_name != kPlayerInterface) return;
  Apply(owner, ReadPlayerProperties(changed), true);
  // Changed without the new value: read each one that matters.
  for (const QString& name : invalidated) {
    if (name == QStringLiteral("Position")) continue;  // read by the watch
    // The reply becomes a map with one entry, so a single value goes through the same comparison
    // as a signal. Apply() copes with a player that has gone in the meantime.
    AsyncCall(owner, kPropertiesInterface, QStringLiteral("Get"), {kPlayerInterface, name},
              [this, owner, name](const QDBusMessage& reply) {
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
                Apply(owner, ReadPlayerProperties({{name, Unwrapped(reply.arguments().at(0))}}),
                      true);
              });
  }
}

void BusLink::OnSeeked(qlonglong position_us, const QDBusMessage& message) {
  const auto found = players_.find(message.service());
  // A Seeked before the player's first read is old news: that read tells
  // where it is.
  if (found == players_.end() || !found->second.ready) return;
  Player& player = found->second;
  if (!IsWatched(player)) return;
  if (player.seeked_filter.IsRepeat(position_us, NowUs())) {
    // Dropped; a read confirms where it is in case it really was a second seek.
    RequestPositionRead();
    return;
  }
  // The signal brings the new position itself, so it is reported without waiting for a read.
  PlayerReport report;
  report.status = player.status;
  report.rate = player.rate;
  report.position_us = position_us;
  report.seeked = true;
  Tell(player, report);
}

// The other must be ready, so a player may be listed for a moment and vanish once the preferred
// one has been read. Entries are told apart by address: player must be the element of players_,
// since a copy would match its own entry and count as hidden.
bool BusLink::HiddenBehindAnother(const Player& player) const {
  // The process id stays empty when the bus did not tell it. Nothing then shows that two
  // connections belong together, so both stay listed.
  if (!player.process_id) return false;
  return std::any_of(players_.begin(), players_.end(), [&player](const auto& entry) {
    const Player& other = entry.second;
    return &other != &player && other.ready && other.process_id == player.process_id &&
           other.identity == player.identity &&
           PreferredBusName({other.bus_name, player.bus_name}) == other.bus_name;
  });
}

// Searches by id because the table's key is the unique name. Returns null for a player that is not
// ready, and the pointer holds only until that entry is erased.
BusLink::Player* BusLink::WatchedPlayer(QString* owner) {
  if (!watched_id_) return nullptr;
  for (auto& [unique_name, player] : players_) {
    if (player.ready && player.id == *watched_id_) {
      if (owner) *owner = unique_name;
      return &player;
    }
  }
  return nullptr;
}

bool BusLink::IsWatched(const Player& player) const {
  return watched_id_ && player.id == *watched_id_;
}

// Leaves out hidden players, which Watch() and Command() do not, so an id taken from an earlier
// list still finds its player.
std::vector<PlayerInfo> BusLink::Players() const {
  std::vector<PlayerInfo> list;
  for (const auto& [owner, player] : players_) {
    if (!player.ready || HiddenBehindAnother(player)) continue;
    PlayerInfo info;
    info.id = player.id;
    info.name = player.identity.isEmpty() ? FallbackPlayerName(player.bus_name)
                                          : player.identity.toStdString();
    info.status = player.status;
    info.publishes_position = player.publishes_position;
    info.can_play_pause = player.can_control && (player.can_play || player.can_pause);
    // SetPosition has to name the track, so a player that says it can seek but has told no track
    // id is shown as unable to.
    info.can_seek = player.can_control && player.can_seek && !player.track_id.isEmpty();
    list.push_back(std::move(info));
  }
  // The table is in order of unique names, which change with each connection; ordering by id keeps
  // the list steady when a player restarts.
  std::sort(list.begin(), list.end(),
            [](const PlayerInfo& a, const PlayerInfo& b) { return a.id < b.id; });
  return list;
}

// --- The watched player -----------------------------------------------------

void BusLink::Watch(const std::optional<std::string>& id) {
  if (id == watched_id_) return;
  watched_id_ = id;
  read_wanted_ = false;
  read_timer_.stop();
  // Told from the event loop, not from inside this call.
  Post([this, id] {
    // The choice may have changed before this runs: after Watch(A) and Watch(B) in a row, the
    // first task finds B and does nothing.
    if (watched_id_ == id) StartWatching();
  });
}

// Reports status and rate at once, without a position, so the source need not wait for the player
// to answer; the position follows in a report of its own.
void BusLink::StartWatching() {
  Player* player = WatchedPlayer();
  if (!player) return;  // told when it appears
  player->seeked_filter.Reset();
  PlayerReport report;
  report.status = player->status;
  report.rate = player->rate;
  Tell(*player, report);
  RequestPositionRead();
}

// Safe to call at any time and as often as wanted: the gate allows one read in flight, and a
// request made meanwhile is remembered in read_wanted_. When the timer fires it comes back here,
// so all conditions are checked afresh.
void BusLink::RequestPositionRead() {
  const Player* player = WatchedPlayer();
  if (!player || !player->publishes_position || !connected_) return;
  const std::optional<int64_t> wait_us = read_gate_.WaitBeforeRead(NowUs());
  if (!wait_us) {
    read_wanted_ = true;  // asked again when the read in flight is answered
    return;
  }
  // A timer already running is left alone, so that frequent requests do not keep pushing the read
  // back.
  if (*wait_us == 0) {
    SendPositionRead();
  } else if (!read_timer_.isActive()) {
    // Rounded up to whole milliseconds: 1500 us waits 2 ms. Rounded down it would wake after 1 ms,
    // before the gate opens, and have to wait again.
    read_timer_.start(static_cast<int>((*wait_us + 999) / 1000));
  }
}

// Each answer asks for the next read while the player plays, which keeps the position coming. For
// a paused player the chain ends, until a change, a repeated Seeked or a new watch asks again.
void BusLink::SendPositionRead() {
  QString owner;
  if (!WatchedPlayer(&owner)) return;
  read_gate_.Sent(NowUs());
  AsyncCall(owner, kPropertiesInterface, QStringLiteral("Get"),
            {kPlayerInterface, QStringLiteral("Position")}, [this, owner](const QDBusMessage& reply) {
              // Comes first, because the requests below would otherwise find a read still in
              // flight and only mark themselves as wanted.
              read_gate_.Answered();
              QString watched_owner;
              Player* player = WatchedPlayer(&watched_owner);
              // The watch moved on during the read, so this position is not reported. If the new
              // player's request was held back by the gate, it is sent now.
              if (!player || watched_owner != owner) {
                if (std::exchange(read_wanted_, false)) RequestPositionRead();
                return;
              }
              std::optional<int64_t> position_us;
              if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                position_us = MicrosecondsFrom(reply.arguments().at(0));
              }
              if (!position_us && reply.type() == QDBusMessage::ErrorMessage &&
                  MeansNoSuchProperty(QDBusError(reply))) {
                // It stopped answering for its position: follow play and pause only.
                player->publishes_position = false;
                PostPlayersChanged();
              }
              if (position_us) {
                PlayerReport report;
                report.status = player->status;
                report.rate = player->rate;
                report.position_us = position_us;
                Tell(*player, report);
              }
              // The exchange stands on the left of the || so that the flag is cleared even when
              // the player is playing; the other way round, an old request would cause one more
              // read after a pause.
              const bool again = std::exchange(read_wanted_, false) ||
                                 player->status == PlayStatus::kPlaying;
              if (again) RequestPositionRead();
            });
}

// --- Transport --------------------------------------------------------------

bool BusLink::Command(const std::string& id, Transport transport, int64_t position_us) {
  QString owner;
  const Player* player = nullptr;
  for (const auto& [unique_name, candidate] : players_) {
    if (candidate.ready && candidate.id == id) {
      owner = unique_name;
      player = &candidate;
    }
  }
  if (!player || !connected_ || !player->can_control) return false;
  QString method;
  QVariantList arguments;
  switch (transport) {
    case Transport::kPlay:
      if (!player->can_play) return false;
      method = QStringLiteral("Play");
      break;
    case Transport::kPause:
      if (!player->can_pause) return false;
      method = QStringLiteral("Pause");
      break;
    case Transport::kStop:
      method = QStringLiteral("Stop");
      break;
    case Transport::kSetPosition: {
      if (!player->can_seek || position_us < 0) return false;
      const QDBusObjectPath track(player->track_id);
      if (track.path().isEmpty()) return false;  // not a valid object path
      method = QStringLiteral("SetPosition");
      // Qt D-Bus takes the wire type from the type inside the QVariant, so the path and the 64-bit
      // number are wrapped as exactly the types SetPosition expects.
      arguments = {QVariant::fromValue(track), QVariant::fromValue(qlonglong{position_us})};
      break;
    }
  }
  // Sent to the unique name, so it reaches the very connection whose abilities were checked above,
  // even if a well-known name has just changed hands.
  QDBusMessage call = QDBusMessage::createMethodCall(owner, kPlayerPath, kPlayerInterface, method);
  call.setArguments(arguments);
  return bus_.send(call);
}

}  // namespace follow::mpris

/*
 * Plays the part of a media player on a D-Bus session bus without playing anything: its position
 * is worked out from an anchor and a running timer. Property reads arrive in handleMessage and are
 * answered from PlayerProperties, while transport calls go on to SetStatus or SeekTo, which move
 * the anchors and then send the matching signal. Two anchors share the one timer, the claimed
 * position and the true one, so a change has to settle both before the timer restarts. The faults
 * bend single points on this path, such as which properties are listed or how often a signal goes
 * out.
 */
#include "tests/follow/mpris/fault_player.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantList>

#include <cmath>

#include "base/failure.h"

namespace telvora::testing {

namespace {

using follow::PlayStatus;

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

QString StatusText(PlayStatus status) {
  switch (status) {
    case PlayStatus::kPlaying:
      return QStringLiteral("Playing");
    case PlayStatus::kPaused:
      return QStringLiteral("Paused");
    case PlayStatus::kStopped:
      break;
  }
  // Reached for kStopped through the break, and for a value outside the enum as well.
  return QStringLiteral("Stopped");
}

// Makes each connection name unique in the process ("fault-player-0", then "fault-player-1"). With
// a repeated name Qt would hand back the existing connection, and two players would share one.
int connection_number = 0;

}  // namespace

// The initializers follow the order of the fields in the class: connection_name_ must be set
// before bus_, which is opened under that name.
FaultPlayer::FaultPlayer(const std::string& bus_address, const std::string& suffix,
                         PlayerFaults faults, int64_t start_us, const std::string& identity)
    : faults_(faults),
      connection_name_(QStringLiteral("fault-player-%1").arg(connection_number++)),
      bus_(QDBusConnection::connectToBus(QString::fromStdString(bus_address), connection_name_)),
      bus_name_(QStringLiteral("org.mpris.MediaPlayer2.") + QString::fromStdString(suffix)),
      identity_(QString::fromStdString(identity)),
      anchor_us_(start_us),
      true_anchor_us_(start_us) {
  since_anchor_.start();
  if (!bus_.isConnected()) throw base::Failure("FaultPlayer: no bus at " + bus_address);
  // The object is registered before the name is taken. A client may ask for properties as soon as
  // it sees the name, and there must already be something to answer it.
  if (!bus_.registerVirtualObject(kPath, this)) throw base::Failure("FaultPlayer: object path taken");
  if (!bus_.registerService(bus_name_)) throw base::Failure("FaultPlayer: name taken");
  if (faults_.seeked_at_start) {
    // Where it claims to be, not where it is.
    auto seeked = QDBusMessage::createSignal(kPath, kPlayer, QStringLiteral("Seeked"));
    seeked << qlonglong{0};
    bus_.send(seeked);
  }
}

void FaultPlayer::AlsoTakeName(const std::string& suffix) {
  const QString name = QStringLiteral("org.mpris.MediaPlayer2.") + QString::fromStdString(suffix);
  if (!bus_.registerService(name)) throw base::Failure("FaultPlayer: name taken");
}

// Only the first name is given up explicitly. Names added by AlsoTakeName go when the connection
// closes, as the bus then releases whatever it still owned.
FaultPlayer::~FaultPlayer() {
  bus_.unregisterService(bus_name_);
  bus_.unregisterObject(kPath);
  QDBusConnection::disconnectFromBus(connection_name_);
}

int64_t FaultPlayer::TruePositionUs() const {
  if (status_ != PlayStatus::kPlaying) return true_anchor_us_;
  // Nanoseconds / 1000 gives microseconds, which the rate then scales: 2 s at rate 1.5 is
  // 2,000,000 x 1.5 = 3,000,000 us past the anchor.
  return true_anchor_us_ + std::llround(static_cast<double>(since_anchor_.nsecsElapsed()) / 1000.0 * rate_);
}

int64_t FaultPlayer::PositionUs() const {
  // With counts_while_paused this also counts when stopped, since any status other than playing is
  // treated alike.
  const bool counts = status_ == PlayStatus::kPlaying || faults_.counts_while_paused;
  if (!counts) return anchor_us_;
  return anchor_us_ + std::llround(static_cast<double>(since_anchor_.nsecsElapsed()) / 1000.0 * rate_);
}

void FaultPlayer::SetStatus(PlayStatus status) {
  // Re-anchored first, so the count so far is kept.
  anchor_us_ = PositionUs();
  // Both positions are read under the old status and before the timer restarts. Setting status_
  // first would drop the stretch just played, or count a pause as playing.
  true_anchor_us_ = TruePositionUs();
  // Without the fault the two must stay equal, but they were read from the timer a moment apart,
  // so one is copied. With it they drift: paused at 60 s for 10 s, the claimed anchor becomes 70 s
  // and the true one stays at 60 s.
  if (!faults_.counts_while_paused) anchor_us_ = true_anchor_us_;
  since_anchor_.restart();
  status_ = status;
  SendChanged({{QStringLiteral("PlaybackStatus"), StatusText(status)}});
}

void FaultPlayer::SeekTo(int64_t position_us) {
  // A seek puts both anchors at the target, which also wipes out any drift built up in a faulty
  // pause.
  anchor_us_ = true_anchor_us_ = position_us;
  since_anchor_.restart();
  SendSeeked(position_us);
  if (faults_.seeked_twice) SendSeeked(position_us);
}

void FaultPlayer::SetRate(double rate) {
  // The time so far is counted at the old rate, so rate_ may only change after both anchors are
  // taken. Otherwise 10 s played at 1.0 would turn into 20 s on a change to 2.0.
  anchor_us_ = PositionUs();
  true_anchor_us_ = TruePositionUs();
  since_anchor_.restart();
  rate_ = rate;
  SendChanged({{QStringLiteral("Rate"), rate}});
}

void FaultPlayer::SendSeeked(int64_t position_us) {
  auto seeked = QDBusMessage::createSignal(kPath, kPlayer, QStringLiteral("Seeked"));
  seeked << qlonglong{position_us};
  bus_.send(seeked);
}

void FaultPlayer::SendChanged(const QVariantMap& changed) {
  auto signal = QDBusMessage::createSignal(kPath, kProperties, QStringLiteral("PropertiesChanged"));
  if (faults_.changes_without_values) {
    // The signal carries an interface name, the changed values and the names of invalidated
    // properties. Under this fault the values are empty and the keys move to the last list, so a
    // listener has to read them back.
    signal << kPlayer << QVariantMap() << changed.keys();
  } else {
    signal << kPlayer << changed << QStringList();
  }
  bus_.send(signal);
}

QString FaultPlayer::TrackId() const {
  return QStringLiteral("/org/example/fault_player/track/%1").arg(track_);
}

void FaultPlayer::NextTrack() {
  // Counted up before the Metadata is built below, so the signal already names the new track.
  ++track_;
  anchor_us_ = true_anchor_us_ = 0;
  since_anchor_.restart();
  SendChanged({{QStringLiteral("Metadata"), PlayerProperties().value(QStringLiteral("Metadata"))}});
}

QVariantMap FaultPlayer::PlayerProperties(bool for_get_all) const {
  // The length is 5 h, or 18,000,000,000 us, longer than the positions the tests use. The LL keeps
  // the product in 64 bits, where an int would overflow.
  QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(TrackId()))},
                       {QStringLiteral("mpris:length"), qlonglong{5LL * 3600 * 1'000'000}}};
  QVariantMap properties{{QStringLiteral("PlaybackStatus"), StatusText(status_)},
                         {QStringLiteral("Rate"), rate_},
                         {QStringLiteral("Metadata"), metadata},
                         {QStringLiteral("CanPlay"), true},
                         {QStringLiteral("CanPause"), true},
                         {QStringLiteral("CanSeek"), true},
                         {QStringLiteral("CanControl"), !faults_.no_control}};
  // no_position hides Position from both kinds of read, position_only_by_get from GetAll alone. A
  // Get calls with for_get_all false and still finds it.
  const bool left_out = faults_.no_position || (for_get_all && faults_.position_only_by_get);
  if (!left_out) properties.insert(QStringLiteral("Position"), qlonglong{PositionUs()});
  return properties;
}

QString FaultPlayer::introspect(const QString&) const { return QString(); }

// True means the message was answered here, false leaves it to QtDBus. Only method calls are
// taken.
bool FaultPlayer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  const QString member = message.member();
  const QVariantList arguments = message.arguments();
  if (message.interface() == kProperties && member == QStringLiteral("GetAll")) {
    const QString interface_name = arguments.value(0).toString();
    QVariantMap all;
    if (interface_name == kRoot) {
      all = {{QStringLiteral("Identity"), identity_}, {QStringLiteral("CanQuit"), false}};
    } else if (interface_name == kPlayer) {
      all = PlayerProperties(true);
    }
    connection.send(message.createReply(QVariant::fromValue(all)));
    return true;
  }
  if (message.interface() == kProperties && member == QStringLiteral("Get")) {
    const QString name = arguments.value(1).toString();
    if (name == QStringLiteral("Position")) {
      // Counted before the fault is looked at, so failed reads count too. GetAll does not come
      // through here, which lets the tests tell explicit position reads apart.
      ++position_reads_;
      if (faults_.no_position) {
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                 QStringLiteral("No such property")));
        return true;
      }
    }
    const QVariantMap all = arguments.value(0).toString() == kRoot
                                ? QVariantMap{{QStringLiteral("Identity"), identity_}}
                                : PlayerProperties();
    if (!all.contains(name)) {
      connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                               QStringLiteral("No such property")));
      return true;
    }
    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(all.value(name)))));
    return true;
  }
  if (message.interface() == kPlayer) {
    // Recorded for any call on the player interface, even one that then has no effect. A
    // SetPosition seen here does not prove that a seek took place; the Seeked signal does.
    last_command_ = member;
    if (member == QStringLiteral("Play")) SetStatus(PlayStatus::kPlaying);
    if (member == QStringLiteral("Pause")) SetStatus(PlayStatus::kPaused);
    if (member == QStringLiteral("Stop")) SetStatus(PlayStatus::kStopped);
    // A SetPosition for another track changes nothing and sends no Seeked, yet still gets a normal
    // reply.
    if (member == QStringLiteral("SetPosition") &&
        arguments.value(0).value<QDBusObjectPath>().path() == TrackId()) {
      SeekTo(arguments.value(1).toLongLong());
    }
    // The handlers above have already sent their signals, so a caller's reply goes out after the
    // change it caused.
    connection.send(message.createReply());
    return true;
  }
  return false;
}

}  // namespace telvora::testing

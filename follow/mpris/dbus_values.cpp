/*
 * Turns the loosely typed values of a D-Bus property map into plain optionals.
 * ReadPlayerProperties looks up each property by name, strips its wrapping through Unwrapped and
 * converts it; BoolFrom, MicrosecondsFrom and TrackIdFrom accept only certain Qt types. A missing
 * property leaves its field empty, and so does a status, rate, position or flag that cannot be
 * used, so the caller cannot tell those two cases apart. The functions keep no state.
 */
#include "follow/mpris/dbus_values.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMetaType>

#include <cmath>
#include <limits>

#include "follow/mpris/mpris_rules.h"

namespace follow::mpris {

namespace {

std::optional<bool> BoolFrom(const QVariantMap& properties, const char* name) {
  const auto found = properties.constFind(QLatin1String(name));
  if (found == properties.constEnd()) return std::nullopt;
  const QVariant value = Unwrapped(*found);
  // toBool would also convert numbers and strings, so the type is checked first: a CanPlay sent as
  // the string "true" gives nullopt, not true.
  if (value.typeId() != QMetaType::Bool) return std::nullopt;
  return value.toBool();
}

// Each branch returns a string, so nullopt in track_id can only mean that Metadata itself was
// absent. Metadata that is not a map ends up as an empty id.
std::optional<QString> TrackIdFrom(const QVariant& metadata) {
  const QVariantMap fields = Unwrapped(metadata).toMap();
  const QVariant track = Unwrapped(fields.value(QStringLiteral("mpris:trackid")));
  if (track.typeId() == qMetaTypeId<QDBusObjectPath>()) {
    return track.value<QDBusObjectPath>().path();
  }
  if (track.typeId() == QMetaType::QString) return track.toString();
  return QString();
}

}  // namespace

// Recurses because a variant may hold another variant, or a dictionary still in marshalled form.
// An argument that is not a map, such as an array, comes back unchanged, and MicrosecondsFrom and
// BoolFrom then turn it away by its type.
QVariant Unwrapped(const QVariant& value) {
  if (value.typeId() == qMetaTypeId<QDBusVariant>()) {
    return Unwrapped(value.value<QDBusVariant>().variant());
  }
  if (value.typeId() == qMetaTypeId<QDBusArgument>()) {
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentType() == QDBusArgument::MapType) {
      QVariantMap map;
      argument >> map;
      return map;
    }
  }
  return value;
}

std::optional<int64_t> MicrosecondsFrom(const QVariant& wrapped) {
  const QVariant value = Unwrapped(wrapped);
  switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short:
      return static_cast<int64_t>(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::UShort: {
      const qulonglong unsigned_value = value.toULongLong();
      // A value above the signed maximum would turn negative in the cast: 2^63 would become -2^63.
      if (unsigned_value > static_cast<qulonglong>(std::numeric_limits<int64_t>::max())) {
        return std::nullopt;
      }
      return static_cast<int64_t>(unsigned_value);
    }
    case QMetaType::Double: {
      const double micros = value.toDouble();
      // 9.2e18 us is far past any film; beyond it (or NaN) the value is junk.
      if (!std::isfinite(micros) || std::fabs(micros) >= 9.0e18) return std::nullopt;
      return static_cast<int64_t>(std::llround(micros));
    }
    default:
      return std::nullopt;
  }
}

PlayerProperties ReadPlayerProperties(const QVariantMap& properties) {
  PlayerProperties read;
  if (const auto status = properties.constFind(QStringLiteral("PlaybackStatus"));
      status != properties.constEnd()) {
    read.status = ParsePlaybackStatus(Unwrapped(*status).toString().toStdString());
  }
  if (const auto rate = properties.constFind(QStringLiteral("Rate"));
      rate != properties.constEnd()) {
    bool is_number = false;
    const double value = Unwrapped(*rate).toDouble(&is_number);
    // A rate of 0 would stop the film while it plays; the status tells a pause.
    if (is_number && std::isfinite(value) && value > 0) read.rate = value;
  }
  if (const auto position = properties.constFind(QStringLiteral("Position"));
      position != properties.constEnd()) {
    read.position_us = MicrosecondsFrom(*position);
  }
  read.can_play = BoolFrom(properties, "CanPlay");
  read.can_pause = BoolFrom(properties, "CanPause");
  read.can_seek = BoolFrom(properties, "CanSeek");
  read.can_control = BoolFrom(properties, "CanControl");
  if (const auto metadata = properties.constFind(QStringLiteral("Metadata"));
      metadata != properties.constEnd()) {
    read.track_id = TrackIdFrom(*metadata);
  }
  return read;
}

}  // namespace follow::mpris

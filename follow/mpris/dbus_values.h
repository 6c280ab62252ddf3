#pragma once
// What the MPRIS properties say, read from Qt D-Bus values as players
// really send them (a position as int64, or as another integer or a
// double; a track id as an object path or as a string).
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <optional>

#include "follow/player_source.h"

namespace follow::mpris {

// A property value with its D-Bus wrapping taken off (QDBusVariant, or a
// QDBusArgument holding a dictionary, which becomes a QVariantMap).
QVariant Unwrapped(const QVariant& value);

// Microseconds from any integer or floating type; nullopt for anything else.
std::optional<int64_t> MicrosecondsFrom(const QVariant& value);

// The properties of org.mpris.MediaPlayer2.Player that the source uses,
// each one only where `properties` names it.
struct PlayerProperties {
  std::optional<PlayStatus> status;
  std::optional<double> rate;
  std::optional<int64_t> position_us;
  std::optional<bool> can_play;
  std::optional<bool> can_pause;
  std::optional<bool> can_seek;
  std::optional<bool> can_control;
  // From Metadata: mpris:trackid, empty when Metadata names none.
  std::optional<QString> track_id;
};
PlayerProperties ReadPlayerProperties(const QVariantMap& properties);

}  // namespace follow::mpris

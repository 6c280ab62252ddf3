// MPRIS property values as players really send them (object paths or
// strings for a track, other integer types for a position).
#include "follow/mpris/dbus_values.h"

#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QDBusVariant>

#include <cmath>
#include <limits>

namespace follow::mpris {
namespace {

TEST(MicrosecondsTest, AnyNumericTypeAndNothingElse) {
  EXPECT_EQ(MicrosecondsFrom(QVariant(qlonglong{10'800'000'000})), 10'800'000'000);  // 3 h
  EXPECT_EQ(MicrosecondsFrom(QVariant(qulonglong{2'500'000'000})), 2'500'000'000);
  EXPECT_EQ(MicrosecondsFrom(QVariant(int{1'000})), 1'000);
  EXPECT_EQ(MicrosecondsFrom(QVariant(uint{4'000'000'000u})), 4'000'000'000);
  EXPECT_EQ(MicrosecondsFrom(QVariant(2.5e9)), 2'500'000'000);
  EXPECT_EQ(MicrosecondsFrom(QVariant::fromValue(QDBusVariant(qlonglong{-5}))), -5);
  EXPECT_EQ(MicrosecondsFrom(QVariant(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
  EXPECT_EQ(MicrosecondsFrom(QVariant(1e300)), std::nullopt);
  EXPECT_EQ(MicrosecondsFrom(QVariant(std::numeric_limits<qulonglong>::max())), std::nullopt);
  EXPECT_EQ(MicrosecondsFrom(QVariant(QStringLiteral("12"))), std::nullopt);
  EXPECT_EQ(MicrosecondsFrom(QVariant()), std::nullopt);
}

TEST(PlayerPropertiesTest, ReadsWhatIsNamedAndOnlyThat) {
  const QVariantMap metadata{
      {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath("/org/videolan/vlc/playlist/3"))},
      {QStringLiteral("mpris:length"), qlonglong{3'600'000'000}}};
  const PlayerProperties read = ReadPlayerProperties({
      {QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")},
      {QStringLiteral("Rate"), 1.5},
      {QStringLiteral("Position"), qlonglong{2'200'000'000}},
      {QStringLiteral("CanPause"), true},
      {QStringLiteral("CanSeek"), false},
      // (Still marshalled, as inside a real GetAll reply, it is read in
      // the tests on a bus: only a received message makes such an argument.)
      {QStringLiteral("Metadata"), metadata},
  });
  EXPECT_EQ(read.status, PlayStatus::kPaused);
  EXPECT_EQ(read.rate, 1.5);
  EXPECT_EQ(read.position_us, 2'200'000'000);
  EXPECT_EQ(read.can_pause, true);
  EXPECT_EQ(read.can_seek, false);
  EXPECT_EQ(read.can_play, std::nullopt);
  EXPECT_EQ(read.can_control, std::nullopt);
  EXPECT_EQ(read.track_id, QStringLiteral("/org/videolan/vlc/playlist/3"));

  const PlayerProperties none = ReadPlayerProperties({});
  EXPECT_FALSE(none.status || none.rate || none.position_us || none.track_id);
}

TEST(PlayerPropertiesTest, OddValuesAreLeftUnknown) {
  const PlayerProperties read = ReadPlayerProperties({
      {QStringLiteral("PlaybackStatus"), QStringLiteral("Buffering")},
      {QStringLiteral("Rate"), 0.0},  // would stop the film while it "plays"
      {QStringLiteral("CanPause"), QStringLiteral("yes")},
      // A track id sent as a string, as some players do.
      {QStringLiteral("Metadata"),
       QVariantMap{{QStringLiteral("mpris:trackid"), QStringLiteral("/track/7")}}},
  });
  EXPECT_EQ(read.status, std::nullopt);
  EXPECT_EQ(read.rate, std::nullopt);
  EXPECT_EQ(read.can_pause, std::nullopt);
  EXPECT_EQ(read.track_id, QStringLiteral("/track/7"));
  // Metadata without a track id: nothing to seek in.
  EXPECT_EQ(ReadPlayerProperties({{QStringLiteral("Metadata"), QVariantMap{}}}).track_id, QString());
}

}  // namespace
}  // namespace follow::mpris

// The session bus missing at start and lost while following: one notice,
// quiet retries, and the players found again once it is back.
#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "follow/mpris/mpris_source.h"
#include "tests/follow/mpris/bus_fixture.h"
#include "tests/follow/mpris/fault_player.h"
#include "tests/follow/mpris/source_recorder.h"

namespace telvora::testing {
namespace {

using namespace std::chrono_literals;

TEST_F(PrivateBusTest, NoBusIsOneNoticeThenTheBusIsFoundWhenItComes) {
  // The source is created while nothing listens at the address, so its first connection attempt
  // has to fail.
  bus_->Stop();
  follow::MprisSource source(QString::fromStdString(bus_->address()));
  SourceRecorder recorder(source);
  // This has to be an ASSERT, because the next line indexes the first notice.
  ASSERT_TRUE(WaitUntil([&] { return !recorder.notices.empty(); }, 3s));
  EXPECT_NE(recorder.notices[0].find("D-Bus"), std::string::npos) << recorder.notices[0];
  RunFor(4500ms);  // two retries
  EXPECT_EQ(recorder.notices.size(), 1u);
  EXPECT_TRUE(source.Players().empty());

  // The bus must be up before the player is made: its constructor throws when it cannot connect.
  bus_->Start();
  FaultPlayer player(bus_->address(), "back", {}, 0);
  // The wait has to outlast the gap between retries. Two of them fit in the 4.5 s above, so 6 s
  // leaves room for at least one more.
  EXPECT_TRUE(WaitUntil([&] { return recorder.Player(player.player_id()).has_value(); }, 6s));
  EXPECT_EQ(recorder.notices.size(), 1u);
}

TEST_F(PrivateBusTest, ALostBusClearsThePlayersAndTheyComeBackWithIt) {
  follow::MprisSource source(QString::fromStdString(bus_->address()));
  SourceRecorder recorder(source);
  auto player = std::make_unique<FaultPlayer>(bus_->address(), "survivor", PlayerFaults{}, 0);
  // Copied out, because the player object is destroyed below while its id is still needed.
  const std::string id = player->player_id();
  ASSERT_TRUE(WaitUntil([&] { return recorder.Player(id).has_value(); }));
  source.Watch(id);

  // The player goes before the bus does, since its destructor still gives up its name and object
  // over that connection.
  player.reset();
  bus_->Stop();
  ASSERT_TRUE(WaitUntil([&] { return !recorder.notices.empty(); }, 5s));
  EXPECT_TRUE(source.Players().empty());
  // A command for a player that went with the bus is refused through the return value.
  EXPECT_FALSE(source.Pause(id));

  bus_->Start();
  // Same suffix, so the same id as before, now starting 5 s in.
  player = std::make_unique<FaultPlayer>(bus_->address(), "survivor", PlayerFaults{}, 5'000'000);
  ASSERT_TRUE(WaitUntil([&] { return recorder.Player(id).has_value(); }, 6s));
  // Still watched: followed again.
  const size_t from = recorder.reports.size();
  // Watch is not called a second time, so a position arriving here shows that the earlier request
  // outlived the lost bus.
  EXPECT_TRUE(recorder.WaitForReport(from, [](const follow::PlayerReport& r) { return r.position_us.has_value(); }));
  EXPECT_EQ(recorder.notices.size(), 1u);
}

TEST_F(PrivateBusTest, TheDefaultIsTheSessionBusOfTheEnvironment) {
  // The only test that opens Qt's session bus: it stays this test's bus.
  const std::string before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().c_str(), 1);
  {
    // The inner scope destroys the source, recorder and player before the variable is put back.
    follow::MprisSource source;
    SourceRecorder recorder(source);
    FaultPlayer player(bus_->address(), "session", {}, 0);
    // It waits to be started: the program's start-up does not wait for it.
    RunFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(recorder.Player(player.player_id()).has_value()) << "not started yet";
    EXPECT_EQ(recorder.players_changed, 0);
    source.Start();
    source.Start();  // once is enough
    EXPECT_TRUE(WaitUntil([&] { return recorder.Player(player.player_id()).has_value(); }));
    EXPECT_TRUE(recorder.notices.empty());
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", before.c_str(), 1);
}

TEST_F(PrivateBusTest, AGivenConnectionIsUsedAsItIs) {
  QDBusConnection connection =
      QDBusConnection::connectToBus(QString::fromStdString(bus_->address()), QStringLiteral("given"));
  ASSERT_TRUE(connection.isConnected());
  {
    // The scope ends the source's life first, so that the check after it tests the connection once
    // its user is gone.
    follow::MprisSource source(connection);
    SourceRecorder recorder(source);
    FaultPlayer player(bus_->address(), "given", {}, 0);
    EXPECT_TRUE(WaitUntil([&] { return recorder.Player(player.player_id()).has_value(); }));
    EXPECT_TRUE(recorder.notices.empty());
  }
  EXPECT_TRUE(connection.isConnected());  // the source leaves it open
  // Qt keeps named connections in a table for the whole process, so the name is given back here.
  QDBusConnection::disconnectFromBus(QStringLiteral("given"));
}

}  // namespace
}  // namespace telvora::testing

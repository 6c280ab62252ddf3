#pragma once
// A player source whose players the test makes up: the follower's tests
// drive what it sees and read back what it was told to do. (The real
// sources have their own tests against real players.)
#include <string>
#include <vector>

#include "follow/player_source.h"

namespace follow::testing {

class FakeSource : public PlayerSource {
 public:
  std::vector<PlayerInfo> players;
  std::optional<std::string> watched;
  std::vector<std::string> commands;
  // Whether the players take commands.
  bool takes_commands = true;
  // How often it was started.
  int starts = 0;

  void Start() override { ++starts; }

  std::vector<PlayerInfo> Players() const override { return players; }
  void Watch(const std::optional<std::string>& id) override { watched = id; }
  bool Play(const std::string& id) override { return Command("play " + id); }
  bool Pause(const std::string& id) override { return Command("pause " + id); }
  bool Stop(const std::string& id) override { return Command("stop " + id); }
  bool SetPosition(const std::string& id, int64_t position_us) override {
    return Command("seek " + id + " " + std::to_string(position_us));
  }

  void Change() {
    if (OnPlayersChanged) OnPlayersChanged();
  }
  void Report(const std::string& id, const PlayerReport& report) {
    if (OnReport) OnReport(id, report);
  }

 private:
  bool Command(const std::string& command) {
    if (!takes_commands) return false;
    commands.push_back(command);
    return true;
  }
};

inline PlayerReport PositionReport(int64_t position_ms, bool seeked = false) {
  PlayerReport report;
  report.position_us = position_ms * 1000;
  report.seeked = seeked;
  return report;
}

}  // namespace follow::testing

#pragma once
// What a player source tells, recorded for a test, and waiting on the event
// loop until something is told (the source tells only from the loop).
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "follow/player_source.h"

namespace telvora::testing {

// Runs the event loop until `done` holds or `timeout` passes; returns `done()`.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  QTimer wake;
  wake.start(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Runs the event loop for `span` (to see that nothing more is told).
inline void RunFor(std::chrono::milliseconds span) {
  WaitUntil([] { return false; }, span);
}

struct TimedReport {
  std::string id;
  follow::PlayerReport report;
  std::chrono::steady_clock::time_point at;
};

class SourceRecorder {
 public:
  explicit SourceRecorder(follow::PlayerSource& source) : source_(source) {
    source.OnReport = [this](const std::string& id, const follow::PlayerReport& report) {
      reports.push_back({id, report, std::chrono::steady_clock::now()});
    };
    source.OnPlayersChanged = [this] { ++players_changed; };
    source.OnNotice = [this](const std::string& text) { notices.push_back(text); };
  }
  ~SourceRecorder() {
    source_.OnReport = nullptr;
    source_.OnPlayersChanged = nullptr;
    source_.OnNotice = nullptr;
  }
  SourceRecorder(const SourceRecorder&) = delete;
  SourceRecorder& operator=(const SourceRecorder&) = delete;

  std::optional<follow::PlayerInfo> Player(const std::string& id) const {
    for (const auto& player : source_.Players()) {
      if (player.id == id) return player;
    }
    return std::nullopt;
  }
  // The first player whose name is `name`.
  std::optional<follow::PlayerInfo> PlayerNamed(const std::string& name) const {
    for (const auto& player : source_.Players()) {
      if (player.name == name) return player;
    }
    return std::nullopt;
  }

  // Waits for a report after the first `from` that `matches`; its index.
  std::optional<size_t> WaitForReport(
      size_t from, const std::function<bool(const follow::PlayerReport&)>& matches,
      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::optional<size_t> found;
    WaitUntil(
        [&] {
          for (size_t i = from; i < reports.size(); ++i) {
            if (matches(reports[i].report)) {
              found = i;
              return true;
            }
          }
          return false;
        },
        timeout);
    return found;
  }

  std::vector<TimedReport> reports;
  std::vector<std::string> notices;
  int players_changed = 0;

 private:
  follow::PlayerSource& source_;
};

}  // namespace telvora::testing

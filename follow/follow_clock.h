#pragma once
// The followed player's position as a clock. Between reports it runs on
// the host's monotonic clock at the player's rate. Reports correct it:
// - a seek signal, or a report more than 250 ms from the extrapolation,
//   re-aligns at once;
// - otherwise the clock follows a straight line through the reports of the
//   last four seconds (least squares): a single late or early report moves
//   it little, and a player whose clock runs a little slow or fast (an
//   audio device that underruns) is followed at its real pace, within 5 %
//   of the rate it tells;
// - some players step their position (about every 250 ms) and read late
//   between steps: once the reports scatter more than 150 ms about the
//   line four fits in a row, the player counts as stepping, and the clock
//   runs through the report that reads furthest ahead (the ones just after
//   a step are the true ones), at the told rate or the fitted one, the
//   slower;
// - with fewer than three reports the latest counts, unless it is under
//   50 ms behind (jitter).
// While the player is paused or stopped the clock stands, whatever the
// position reads (some players let it count on): only a seek moves it.
#include <cstdint>
#include <deque>
#include <optional>

#include "follow/player_source.h"
#include "playback/clock.h"

namespace telvora {
class PlaybackHost;
}

namespace follow {

class FollowClock : public telvora::Clock {
 public:
  static constexpr int64_t kRealignUs = 250'000;
  static constexpr int64_t kWindowMs = 4'000;
  static constexpr int64_t kJitterUs = 50'000;
  static constexpr int64_t kSteppedSpreadUs = 150'000;
  static constexpr int kWideFitsToStep = 4;
  static constexpr double kMostRateError = 0.05;

  explicit FollowClock(telvora::PlaybackHost& host) : host_(host) {}

  int64_t PositionMs() override;
  bool running() const override;
  double rate() const override { return running() ? pace_us_per_ms_ / 1000.0 : rate_; }
  std::optional<int64_t> HostTimeAt(int64_t position_ms) override;

  // What the player told. True when the clock moved other than by running
  // on (re-aligned, paused, resumed, a new rate): the schedule is made anew.
  bool Take(const PlayerReport& report);
  // The player is gone: the clock stands where it is until it comes back.
  void Lose();
  // Another player: nothing known of it yet.
  void Reset();
  // Acting on the clock ourselves (the player cannot be told): the reports
  // are then ignored until Resume, after which the next position aligns.
  void Suspend();
  void Resume();
  bool suspended() const { return suspended_; }
  void Run();
  void Hold();
  void MoveTo(int64_t position_ms);

  bool has_position() const { return has_position_; }
  // Whether the player counts as stepping its position (see above).
  bool stepped() const { return stepped_; }
  int64_t PositionUs();

 private:
  struct Sample {
    int64_t host_ms;
    int64_t position_us;
  };
  // The position the anchor gives at `host_ms`.
  int64_t ExtrapolateUs(int64_t host_ms) const;
  void AlignTo(int64_t position_us, int64_t host_ms);
  bool SetRunning(bool playing, int64_t now_ms);
  // The line through the window's reports, as of `now_ms`.
  void Fit(int64_t now_ms);

  telvora::PlaybackHost& host_;
  bool playing_ = false;
  bool suspended_ = false;
  bool has_position_ = false;
  bool stepped_ = false;  // the player steps its position: see above
  int wide_fits_ = 0;     // fits in a row whose reports scatter widely
  double rate_ = 1.0;  // as the player tells it
  // The pace the clock runs at: the told rate, corrected by the fit.
  double pace_us_per_ms_ = 1000.0;
  Sample anchor_{0, 0};
  // Reports of the window, at the same rate, oldest first.
  std::deque<Sample> recent_;
};

}  // namespace follow

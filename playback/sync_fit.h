#pragma once
// "Heard it": the user hears a line begin and says so. Each such moment is
// a point (the clock's position, the line's time on the timeline). One
// point sets the offset; a second on a line at least a minute of script
// away sets the rate as well, a straight line through both (a film at
// 23.976 frames per second against a script timed for 25). One step can be
// taken back.
#include <cstdint>
#include <optional>

#include "playback/adjusted_clock.h"

namespace telvora {

class SyncFit {
 public:
  static constexpr int64_t kRateSpanMs = 60'000;
  // Rates further from 1 than this are taken as a mistaken line, not a film.
  static constexpr double kMinScale = 0.8;
  static constexpr double kMaxScale = 1.25;

  // The correction after hearing the line timed `line_ms` on the timeline
  // at the clock's `clock_ms`, with `current` in force.
  SyncAdjustment Heard(int64_t clock_ms, int64_t line_ms, const SyncAdjustment& current);
  // The correction before the last Heard; nullopt when there is none.
  std::optional<SyncAdjustment> Undo();
  bool can_undo() const { return undo_.has_value(); }
  // Forgets every point (a new script, a new start).
  void Reset();

 private:
  struct Point {
    int64_t clock_ms;
    int64_t line_ms;
  };
  struct State {
    std::optional<Point> first;
    SyncAdjustment adjustment;
  };
  std::optional<Point> first_;
  std::optional<State> undo_;
};

}  // namespace telvora

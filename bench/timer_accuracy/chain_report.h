#pragma once
// What both timer-accuracy programs share: their options, the intervals
// they walk, the record of a chain of ticks and the table of figures. The
// programs differ only in the backend and the naive timer they set against
// it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct TimerBenchOptions {
  size_t ticks = 1500;
  uint32_t seed = 20240611;
};

// --ticks N and --seed S; false on anything else (the caller prints usage).
bool ParseTimerBenchOptions(int argc, char** argv, TimerBenchOptions& options);

// The intervals, drawn from 20-200 ms with the seed; prints what they are.
std::vector<uint32_t> DrawIntervals(const TimerBenchOptions& options);

// One chain's record: lateness of each tick and where the last one landed.
struct TickChain {
  std::vector<double> lateness_ms;
  double last_tick_ms = 0;
  bool done = false;

  void Record(double now_ms, double due_ms) {
    lateness_ms.push_back(now_ms - due_ms);
    last_tick_ms = now_ms;
  }
};

// The table: p50, p99 and max lateness and the drift of the last tick from
// start + the sum of the intervals, for the backend's chain and the naive
// one, then how much smaller the backend's drift is.
void PrintTimerFigures(const std::string& ours_name, const TickChain& ours,
                       const std::string& naive_name, const TickChain& naive,
                       double ideal_last_ms);

// One more row of the table, for a further chain run in the same loop.
void PrintTimerRow(const std::string& name, const TickChain& chain, double ideal_last_ms);

}  // namespace bench

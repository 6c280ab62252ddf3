/*
 * Shared by the timer-accuracy programs: reads their options, draws the intervals their chains
 * wait for, and prints how late the ticks came. The intervals are drawn before the chains run, and
 * the figures are printed from the finished records. Drift is the last tick's time less the ideal
 * one, so both must be on the same clock.
 */
#include "bench/timer_accuracy/chain_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>

namespace bench {

namespace {

// Nearest rank on a sorted copy, so the chain keeps its tick order. For 100 values, 0.99 gives
// 98.51, cut to index 98. There must be at least one value.
double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(rank, values.size() - 1)];
}

void PrintRow(const std::string& name, const TickChain& chain, double ideal_last_ms) {
  const double max = *std::max_element(chain.lateness_ms.begin(), chain.lateness_ms.end());
  std::printf("%-34s %8.2f %8.2f %8.2f %12.2f\n", name.c_str(), Percentile(chain.lateness_ms, 0.50),
              Percentile(chain.lateness_ms, 0.99), max, chain.last_tick_ms - ideal_last_ms);
}

}  // namespace

// Text that is not a number parses as 0, so it is refused for --ticks but taken as seed 0 for
// --seed. Zero ticks must fail because AlarmChain reads the first interval unconditionally.
bool ParseTimerBenchOptions(int argc, char** argv, TimerBenchOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--ticks") == 0 && has_value) {
      options.ticks = std::strtoul(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--seed") == 0 && has_value) {
      options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else {
      return false;
    }
  }
  return options.ticks > 0;
}

std::vector<uint32_t> DrawIntervals(const TimerBenchOptions& options) {
  std::mt19937 random(options.seed);
  std::uniform_int_distribution<uint32_t> draw(20, 200);
  std::vector<uint32_t> intervals(options.ticks);
  for (uint32_t& interval : intervals) interval = draw(random);
  // The 0.0 makes the sum a double, so a long run cannot overflow 32 bits.
  const double total_ms = std::accumulate(intervals.begin(), intervals.end(), 0.0);
  std::printf("%zu ticks, intervals 20-200 ms (seed %u), %.1f s of ticks; both chains at once\n",
              options.ticks, options.seed, total_ms / 1000.0);
  // The run averages 110 ms a tick, so the line is pushed out before a long wait.
  std::fflush(stdout);
  return intervals;
}

void PrintTimerFigures(const std::string& ours_name, const TickChain& ours,
                       const std::string& naive_name, const TickChain& naive,
                       double ideal_last_ms) {
  std::printf("%-34s %8s %8s %8s %12s\n", "lateness per tick, ms", "p50", "p99", "max",
              "drift@last");
  PrintRow(ours_name, ours, ideal_last_ms);
  PrintRow(naive_name, naive, ideal_last_ms);
  // The rows keep the sign of the drift; the ratio needs its size only. Ours at 0.002 ms counts as
  // 0.01, so 50 ms against it prints ">= 5000x".
  const double our_drift = std::abs(ours.last_tick_ms - ideal_last_ms);
  const double naive_drift = std::abs(naive.last_tick_ms - ideal_last_ms);
  // Below the printed precision the ratio is only a lower bound.
  std::printf("drift: %.2f ms vs %.2f ms (%s%.0fx smaller)\n", our_drift, naive_drift,
              our_drift < 0.01 ? ">= " : "", naive_drift / std::max(our_drift, 0.01));
}

void PrintTimerRow(const std::string& name, const TickChain& chain, double ideal_last_ms) {
  PrintRow(name, chain, ideal_last_ms);
}

}  // namespace bench

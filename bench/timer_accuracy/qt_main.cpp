// How late timer ticks come and how far a chain of them drifts on the Qt
// backend (ui::Timer re-armed from its tick) and, in the same run and on
// the same thread, for a naive QTimer chain re-armed from its handler. Both
// walk the same intervals, drawn from 20-200 ms with a fixed seed (the
// Windows program's draw, so the figures sit side by side).
//
//   timer_accuracy_qt [--ticks N] [--seed S]     (default 1500 ticks, ~2.5 min)
#include <QtGlobal>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "ui/application.h"
#include "ui/qt/qt_backend.h"
#include "ui/timer.h"

namespace {

struct Options {
  size_t ticks = 1500;
  uint32_t seed = 20240611;
};

bool ParseOptions(int argc, char** argv, Options& options) {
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

// The backend's clock, to the microsecond.
double NowExactMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Chain {
  std::vector<double> lateness_ms;
  double last_tick_ms = 0;
  bool done = false;
};

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(rank, values.size() - 1)];
}

void Report(const char* name, const Chain& chain, double ideal_last_ms) {
  const double max = *std::max_element(chain.lateness_ms.begin(), chain.lateness_ms.end());
  std::printf("%-34s %8.2f %8.2f %8.2f %12.2f\n", name, Percentile(chain.lateness_ms, 0.50),
              Percentile(chain.lateness_ms, 0.99), max, chain.last_tick_ms - ideal_last_ms);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: timer_accuracy_qt [--ticks N] [--seed S]\n");
    return 2;
  }
  std::mt19937 random(options.seed);
  std::uniform_int_distribution<uint32_t> draw(20, 200);
  std::vector<uint32_t> intervals(options.ticks);
  for (uint32_t& interval : intervals) interval = draw(random);
  const double total_ms = std::accumulate(intervals.begin(), intervals.end(), 0.0);
  std::printf("%zu ticks, intervals 20-200 ms (seed %u), %.1f s of ticks; both chains at once\n",
              options.ticks, options.seed, total_ms / 1000.0);
  std::fflush(stdout);

  // Timers need no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  ui::qt::QtBackend backend(qt_argc, argv);
  ui::Application app{backend};

  // The naive chain: a precise single-shot QTimer started again from its
  // handler, so each interval counts from when the handler ran.
  Chain naive;
  size_t naive_next = 0;
  double naive_armed_at = 0;
  QTimer naive_timer;
  naive_timer.setSingleShot(true);
  naive_timer.setTimerType(Qt::PreciseTimer);

  Chain ours;
  size_t ours_next = 0;
  ui::Timer timer(app, "Bench", intervals[0], false);
  const auto finish_when_both_done = [&] {
    if (ours.done && naive.done) backend.QuitLoop();
  };
  QObject::connect(&naive_timer, &QTimer::timeout, [&] {
    const double now = NowExactMs();
    naive.lateness_ms.push_back(now - (naive_armed_at + intervals[naive_next]));
    naive.last_tick_ms = now;
    if (++naive_next == intervals.size()) {
      naive.done = true;
      finish_when_both_done();
      return;
    }
    naive_armed_at = now;
    naive_timer.start(static_cast<int>(intervals[naive_next]));
  });
  timer.OnTimer = [&] {
    const double at = NowExactMs();
    const int64_t due = timer.due_ms() - timer.interval();  // this tick's due time
    ours.lateness_ms.push_back(at - static_cast<double>(due));
    ours.last_tick_ms = at;
    if (++ours_next == intervals.size()) {
      timer.SetEnabled(false);
      ours.done = true;
      finish_when_both_done();
      return;
    }
    timer.SetInterval(intervals[ours_next]);
  };

  // Start on the edge of a millisecond, so the whole-millisecond due times of
  // the backend's clock and the exact start agree.
  const int64_t edge = backend.NowMs() + 1;
  while (backend.NowMs() < edge) {
  }
  const double start_ms = NowExactMs();
  timer.SetEnabled(true);
  naive_armed_at = start_ms;
  naive_timer.start(static_cast<int>(intervals[0]));
  backend.RunLoop();

  const double ideal_last_ms = start_ms + total_ms;
  std::printf("%-34s %8s %8s %8s %12s\n", "lateness per tick, ms", "p50", "p99", "max",
              "drift@last");
  Report("ui::Timer on QtBackend", ours, ideal_last_ms);
  Report("QTimer re-armed from handler", naive, ideal_last_ms);
  const double our_drift = std::abs(ours.last_tick_ms - ideal_last_ms);
  const double naive_drift = std::abs(naive.last_tick_ms - ideal_last_ms);
  std::printf("drift: %.2f ms vs %.2f ms (%s%.0fx smaller)\n", our_drift, naive_drift,
              our_drift < 0.01 ? ">= " : "", naive_drift / std::max(our_drift, 0.01));
  return 0;
}

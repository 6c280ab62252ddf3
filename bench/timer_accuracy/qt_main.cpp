// How late timer ticks come and how far a chain of them drifts on the Qt
// backend (ui::Timer re-armed from its tick) and, in the same run and on
// the same thread, for a naive QTimer chain re-armed from its handler. Both
// walk the same intervals, drawn from 20-200 ms with a fixed seed (the
// Windows program's draw, so the figures sit side by side).
//
//   timer_accuracy_qt [--ticks N] [--seed S]     (default 1500 ticks, ~2.5 min)
#include <QtGlobal>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

#include "bench/timer_accuracy/alarm_chain.h"
#include "bench/timer_accuracy/chain_report.h"
#include "ui/application.h"
#include "ui/qt/qt_backend.h"
#include "ui/timer.h"

namespace {

// The backend's clock, to the microsecond.
double NowExactMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  bench::TimerBenchOptions options;
  if (!bench::ParseTimerBenchOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: timer_accuracy_qt [--ticks N] [--seed S]\n");
    return 2;
  }
  const std::vector<uint32_t> intervals = bench::DrawIntervals(options);
  const double total_ms = std::accumulate(intervals.begin(), intervals.end(), 0.0);

  // Timers need no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  ui::qt::QtBackend backend(qt_argc, argv);
  ui::Application app{backend};

  // The naive chain: a precise single-shot QTimer started again from its
  // handler, so each interval counts from when the handler ran.
  bench::TickChain naive;
  size_t naive_next = 0;
  double naive_armed_at = 0;
  QTimer naive_timer;
  naive_timer.setSingleShot(true);
  naive_timer.setTimerType(Qt::PreciseTimer);

  bench::TickChain ours;
  size_t ours_next = 0;
  ui::Timer timer(app, "Bench", intervals[0], false);
  std::function<void()> finish;
  bench::AlarmChain alarms(app, intervals, NowExactMs, [&] { finish(); });
  const auto finish_when_both_done = [&] {
    if (ours.done && naive.done && alarms.record().done) backend.QuitLoop();
  };
  finish = finish_when_both_done;
  QObject::connect(&naive_timer, &QTimer::timeout, [&] {
    const double now = NowExactMs();
    naive.Record(now, naive_armed_at + intervals[naive_next]);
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
    ours.Record(at, static_cast<double>(due));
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
  alarms.Start(edge);
  naive_armed_at = start_ms;
  naive_timer.start(static_cast<int>(intervals[0]));
  backend.RunLoop();

  bench::PrintTimerFigures("ui::Timer on QtBackend", ours, "QTimer re-armed from handler", naive,
                           start_ms + total_ms);
  bench::PrintTimerRow("one-shot at absolute due times", alarms.record(), start_ms + total_ms);
  return 0;
}

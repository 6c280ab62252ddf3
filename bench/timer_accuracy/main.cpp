// How late timer ticks come and how far a chain of them drifts, for the
// backend's timers (ui::Timer re-armed from its tick) and, in the same run
// and on the same thread, for a naive SetTimer chain re-armed from its
// handler. Both walk the same intervals, drawn from 20-200 ms with a fixed
// seed.
//
//   timer_accuracy [--ticks N] [--seed S]     (default 1500 ticks, ~2.5 min)
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/timer.h"
#include "ui/win32/performance_clock.h"
#include "ui/win32/win32_backend.h"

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

// One chain's record: lateness of each tick and where the last one landed.
struct Chain {
  std::vector<double> lateness_ms;
  double last_tick_ms = 0;
  bool done = false;
};

// The naive chain: a window timer, killed and set again from its handler
// with the next interval, which so counts from when the handler ran.
struct NaiveChain {
  const ui::win32::PerformanceClock* clock = nullptr;
  const std::vector<uint32_t>* intervals = nullptr;
  Chain record;
  double armed_at_ms = 0;  // when the running interval was set
  size_t next = 0;
  HWND window = nullptr;
  std::function<void()> on_done;

  double Now() const { return clock->MsExact(clock->Ticks()); }
  void Arm(double now) {
    armed_at_ms = now;
    SetTimer(window, 1, (*intervals)[next], nullptr);
  }
  void Tick() {
    const double now = Now();
    KillTimer(window, 1);
    record.lateness_ms.push_back(now - (armed_at_ms + (*intervals)[next]));
    record.last_tick_ms = now;
    if (++next == intervals->size()) {
      record.done = true;
      on_done();
      return;
    }
    Arm(now);
  }
};

LRESULT CALLBACK NaiveProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_TIMER) {
    reinterpret_cast<NaiveChain*>(GetWindowLongPtrA(window, GWLP_USERDATA))->Tick();
    return 0;
  }
  return DefWindowProcA(window, message, w, l);
}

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
    std::fprintf(stderr, "usage: timer_accuracy [--ticks N] [--seed S]\n");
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

  ui::win32::Win32Backend backend;
  ui::Application app{backend};
  const ui::win32::PerformanceClock& clock = backend.clock();
  const auto now = [&clock] { return clock.MsExact(clock.Ticks()); };

  WNDCLASSA wc{};
  wc.lpfnWndProc = NaiveProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TimerAccuracyNaive";
  RegisterClassA(&wc);
  NaiveChain naive;
  naive.clock = &clock;
  naive.intervals = &intervals;
  naive.window = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 wc.hInstance, nullptr);
  SetWindowLongPtrA(naive.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&naive));

  Chain ours;
  size_t ours_next = 0;
  ui::Timer timer(app, "Bench", intervals[0], false);
  const auto finish_when_both_done = [&] {
    if (ours.done && naive.record.done) backend.QuitLoop();
  };
  naive.on_done = finish_when_both_done;
  timer.OnTimer = [&] {
    const double at = now();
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
  const double start_ms = now();
  timer.SetEnabled(true);
  naive.Arm(start_ms);
  backend.RunLoop();
  DestroyWindow(naive.window);

  const double ideal_last_ms = start_ms + total_ms;
  std::printf("%-34s %8s %8s %8s %12s\n", "lateness per tick, ms", "p50", "p99", "max",
              "drift@last");
  Report("ui::Timer on Win32Backend", ours, ideal_last_ms);
  Report("SetTimer re-armed from handler", naive.record, ideal_last_ms);
  const double our_drift = std::abs(ours.last_tick_ms - ideal_last_ms);
  const double naive_drift = std::abs(naive.record.last_tick_ms - ideal_last_ms);
  // Below the printed precision the ratio is only a lower bound.
  std::printf("drift: %.2f ms vs %.2f ms (%s%.0fx smaller)\n", our_drift, naive_drift,
              our_drift < 0.01 ? ">= " : "", naive_drift / std::max(our_drift, 0.01));
  return 0;
}

// How late timer ticks come and how far a chain of them drifts, for the
// backend's timers (ui::Timer re-armed from its tick) and, in the same run
// and on the same thread, for a naive SetTimer chain re-armed from its
// handler. Both walk the same intervals, drawn from 20-200 ms with a fixed
// seed.
//
//   timer_accuracy [--ticks N] [--seed S]     (default 1500 ticks, ~2.5 min)
#include <windows.h>

#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

#include "bench/timer_accuracy/alarm_chain.h"
#include "bench/timer_accuracy/chain_report.h"
#include "ui/application.h"
#include "ui/timer.h"
#include "ui/win32/performance_clock.h"
#include "ui/win32/win32_backend.h"

namespace {

// The naive chain: a window timer, killed and set again from its handler
// with the next interval, which so counts from when the handler ran.
struct NaiveChain {
  const ui::win32::PerformanceClock* clock = nullptr;
  const std::vector<uint32_t>* intervals = nullptr;
  bench::TickChain record;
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
    record.Record(now, armed_at_ms + (*intervals)[next]);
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

}  // namespace

int main(int argc, char** argv) {
  bench::TimerBenchOptions options;
  if (!bench::ParseTimerBenchOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: timer_accuracy [--ticks N] [--seed S]\n");
    return 2;
  }
  const std::vector<uint32_t> intervals = bench::DrawIntervals(options);
  const double total_ms = std::accumulate(intervals.begin(), intervals.end(), 0.0);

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

  bench::TickChain ours;
  size_t ours_next = 0;
  ui::Timer timer(app, "Bench", intervals[0], false);
  std::function<void()> finish;
  bench::AlarmChain alarms(app, intervals, now, [&] { finish(); });
  const auto finish_when_both_done = [&] {
    if (ours.done && naive.record.done && alarms.record().done) backend.QuitLoop();
  };
  finish = finish_when_both_done;
  naive.on_done = finish_when_both_done;
  timer.OnTimer = [&] {
    const double at = now();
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
  const double start_ms = now();
  timer.SetEnabled(true);
  alarms.Start(edge);
  naive.Arm(start_ms);
  backend.RunLoop();
  DestroyWindow(naive.window);

  bench::PrintTimerFigures("ui::Timer on Win32Backend", ours, "SetTimer re-armed from handler",
                           naive.record, start_ms + total_ms);
  bench::PrintTimerRow("one-shot at absolute due times", alarms.record(), start_ms + total_ms);
  return 0;
}

// How closely the follow clock tracks a real mpv: the clock's position
// against mpv's own time-pos, sampled ten times a second over a run with
// seeks, pauses and speed changes (p50, p95 and max of the error), how long
// each change takes to be followed, and the CPU of the follower alone
// (source, clock, model, alarms; no windows) while following. mpv (with
// mpv-mpris) plays a tone on a private session bus.
//
//   follow_accuracy_bench [--seconds N]     (default 600)
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/failure.h"
#include "follow/follow_choice.h"
#include "follow/mpris/mpris_source.h"
#include "follow/player_follower.h"
#include "playback/playback.h"
#include "playback/playback_host.h"
#include "playback/virtual_host.h"
#include "tests/support/players/media_peers.h"
#include "tests/support/players/private_session_bus.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// User and system time of this whole process, in every thread, so the difference between two calls
// covers whatever ran in between. RUSAGE_SELF leaves child processes out.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Waits by running a nested event loop, so timers and queued events are still delivered; a plain
// sleep would hold them up and the follower would stand still.
void RunLoopFor(std::chrono::milliseconds span) {
  QEventLoop loop;
  QTimer::singleShot(span, &loop, &QEventLoop::quit);
  loop.exec();
}

// The host's time and alarms on Qt's loop, as the program's host gives them.
class QtHost : public telvora::PlaybackHost {
 public:
  // Whole milliseconds since this host was built, on the steady clock, so a change of the system's
  // time moves no alarm. Due times given to ArmAt are on this same scale.
  int64_t NowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start_)
        .count();
  }
  std::unique_ptr<telvora::Alarm> NewAlarm(std::function<void()> on_due) override {
    return std::make_unique<QtAlarm>(*this, std::move(on_due));
  }
  // Only file reading goes to the virtual host; time and alarms here are real.
  std::optional<std::string> ReadFile(const std::string& path, std::string* why_not) override {
    return files_.ReadFile(path, why_not);
  }
  std::string AnsiToUtf8(std::string_view bytes) override { return std::string(bytes); }
  char DecimalSeparator() override { return '.'; }

 private:
  class QtAlarm : public telvora::Alarm {
   public:
    QtAlarm(QtHost& host, std::function<void()> on_due) : host_(host), on_due_(std::move(on_due)) {
      timer_.setSingleShot(true);
      // Qt's default coarse timer may be some per cent off its interval, which would blur when
      // alarms go off.
      timer_.setTimerType(Qt::PreciseTimer);
      QObject::connect(&timer_, &QTimer::timeout, [this] { on_due_(); });
    }
    // Turns a due time into a delay from now: due 1500 at time 1200 starts a 300 ms timer. A due
    // time already past gives 0, so the callback runs from the event loop, not inside this call.
    // Arming again replaces the earlier due time.
    void ArmAt(int64_t due_ms) override {
      due_ = due_ms;
      timer_.start(static_cast<int>(std::max<int64_t>(0, due_ms - host_.NowMs())));
    }
    void Cancel() override { timer_.stop(); }
    bool armed() const override { return timer_.isActive(); }
    // Keeps the last due time even after the alarm has gone off or been cancelled; armed() tells
    // whether it still counts.
    int64_t due_ms() const override { return due_; }

   private:
    // Held by reference, so the host must outlive its alarms.
    QtHost& host_;
    std::function<void()> on_due_;
    QTimer timer_;
    int64_t due_ = 0;
  };
  SteadyClock::time_point start_ = SteadyClock::now();
  telvora::VirtualHost files_;
};

// Sorts its own copy, so the caller's samples keep their order. The index is p times the count,
// cut to a whole number and held to the last element: of 10 values, 0.5 takes index 5, 0.95 takes
// index 9, and 1.0 gives 10, held to 9, the largest. No samples give 0.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(p * static_cast<double>(values.size()));
  return values[std::min(values.size() - 1, at)];
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 600;
  // Stops one short of the end so that a value always follows the option; a trailing --seconds is
  // ignored. Less than 30, or text that is no number, becomes 30.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(30, std::atoi(argv[i + 1]));
  }
  QCoreApplication app(argc, argv);
  const std::string folder = telvora::testing::MakeTestFolder("telvora-follow-bench");
  int status = 0;
  try {
    telvora::testing::PrivateSessionBus bus(folder);
    const char* kept = std::getenv("TELVORA_TONE_FILE");
    const std::string tone = telvora::testing::ToneFile(kept ? kept : folder + "/tone.wav");
    telvora::testing::MpvPeer mpv(telvora::testing::MpvOptions(bus.address(), tone, folder));
    const std::string script = folder + "/film.srt";
    {
      std::ofstream out(script);
      // One cue a second for an hour, each shown for half a second, so there are cues throughout.
      // For k = 75 the block is number 76, from 00:01:15,000 to 00:01:15,500.
      for (int k = 0; k < 3600; ++k) {
        char line[96];
        std::snprintf(line, sizeof line, "%d\n%02d:%02d:%02d,000 --> %02d:%02d:%02d,500\nCue %d\n\n",
                      k + 1, k / 3600, k / 60 % 60, k % 60, k / 3600, k / 60 % 60, k % 60, k);
        out << line;
      }
    }
    QtHost host;
    telvora::Playback model(host);
    model.Open(script);
    std::vector<std::unique_ptr<follow::PlayerSource>> sources;
    sources.push_back(
        std::make_unique<follow::MprisSource>(QString::fromStdString(bus.address())));
    follow::PlayerFollower follower(host, model, std::move(sources));
    follower.Choose(*follow::ParseFollowChoice("auto"));
    const auto started = SteadyClock::now();
    while (!model.following() && SteadyClock::now() - started < std::chrono::seconds(10)) {
      RunLoopFor(std::chrono::milliseconds(20));
    }
    if (!model.following()) throw base::Failure("mpv was not followed");

    // The CPU of following alone: 30 s with nothing else in the process.
    const double cpu_before = CpuSeconds();
    // The span is measured, as the loop may run a little over 30 s. 0.15 s of CPU in 30 s comes
    // out as 0.5 %.
    const auto cpu_from = SteadyClock::now();
    RunLoopFor(std::chrono::seconds(30));
    const double cpu_span =
        std::chrono::duration<double>(SteadyClock::now() - cpu_from).count();
    const double cpu = (CpuSeconds() - cpu_before) / cpu_span * 100;

    // A cycle of 40 s: seek forward, pause, resume, speed 1.5, seek back,
    // speed 0.75, speed 1.
    struct Action {
      // Seconds from the start of the cycle, in rising order: the loop below looks only at the
      // next action.
      int at_s;
      const char* what;
      std::function<void()> run;
    };
    const std::vector<Action> cycle = {
        {5, "seek +60 s", [&] { mpv.Seek(static_cast<double>(mpv.TimePosUs()) / 1e6 + 60); }},
        {10, "pause", [&] { mpv.SetPause(true); }},
        {13, "resume", [&] { mpv.SetPause(false); }},
        {18, "speed 1.5", [&] { mpv.SetSpeed(1.5); }},
        {25, "seek -30 s", [&] { mpv.Seek(static_cast<double>(mpv.TimePosUs()) / 1e6 - 30); }},
        {30, "speed 0.75", [&] { mpv.SetSpeed(0.75); }},
        {36, "speed 1", [&] { mpv.SetSpeed(1.0); }},
    };
    std::vector<double> errors;
    std::vector<double> signed_errors;
    size_t stepped_samples = 0;
    std::vector<double> settle;  // ms from a change until within 40 ms again
    size_t next_action = 0;
    int cycle_start = 0;
    std::optional<SteadyClock::time_point> changed;
    const auto run_from = SteadyClock::now();
    while (SteadyClock::now() - run_from < std::chrono::seconds(seconds)) {
      const double elapsed = std::chrono::duration<double>(SteadyClock::now() - run_from).count();
      // At most one action a pass. After the last one the start moves on by 40 s, so the first
      // seek comes again at 45 s.
      if (next_action < cycle.size() && elapsed >= cycle_start + cycle[next_action].at_s) {
        cycle[next_action].run();
        // An action that comes before the last one has settled restarts the measurement, and the
        // earlier change adds nothing to `settle`.
        changed = SteadyClock::now();
        if (++next_action == cycle.size()) {
          next_action = 0;
          cycle_start += 40;
        }
      }
      RunLoopFor(std::chrono::milliseconds(100));
      // mpv's position between two readings of the clock.
      const double before = static_cast<double>(follower.clock().PositionUs());
      const double truth = static_cast<double>(mpv.TimePosUs());
      const double after = static_cast<double>(follower.clock().PositionUs());
      const double error_ms = ((before + after) / 2 - truth) / 1000.0;
      if (changed) {
        // One sample within 40 ms ends the wait. Samples follow the 100 ms loop run, so a settling
        // time is never much below 100 ms.
        if (std::abs(error_ms) <= 40) {
          settle.push_back(
              std::chrono::duration<double, std::milli>(SteadyClock::now() - *changed).count());
          changed.reset();
        }
        continue;  // the change itself is measured by the time it takes
      }
      errors.push_back(std::abs(error_ms));
      signed_errors.push_back(error_ms);
      if (follower.clock().stepped()) ++stepped_samples;
    }
    std::printf("load average: ");
    // The child writes straight to the same output; without the flush its line could come before
    // this label.
    std::fflush(stdout);
    [[maybe_unused]] const int shown = std::system("cut -d' ' -f1-3 /proc/loadavg");
    std::printf("following mpv over MPRIS for %d s with a seek, pause or speed change every 5-7 s\n",
                seconds);
    std::printf("position error |clock - mpv time-pos| (%zu samples, 10 a second, changes left out):\n"
                "  p50 %.1f ms, p95 %.1f ms, max %.1f ms (goal p95 <= 40 ms)\n",
                errors.size(), Percentile(errors, 0.5), Percentile(errors, 0.95),
                Percentile(errors, 1.0));
    std::printf("  signed (clock ahead > 0): p5 %.1f ms, p50 %.1f ms, p95 %.1f ms; taken as stepping: %zu\n",
                Percentile(signed_errors, 0.05), Percentile(signed_errors, 0.5),
                Percentile(signed_errors, 0.95), stepped_samples);
    std::printf("after a change, within 40 ms again in: p50 %.0f ms, p95 %.0f ms, max %.0f ms (%zu changes)\n",
                Percentile(settle, 0.5), Percentile(settle, 0.95), Percentile(settle, 1.0),
                settle.size());
    std::printf("CPU of the follower alone (source, clock, model, alarms) over %.0f s: %.2f %% of a core\n",
                cpu_span, cpu);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    status = 1;
  }
  // Reached after a failure too. The player, the bus and the follower belong to the try block, so
  // they have ended before their folder goes.
  std::filesystem::remove_all(folder);
  return status;
}

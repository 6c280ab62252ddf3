// What following a playing mpv costs the MPRIS source: the D-Bus calls it
// makes per second (counted by dbus-monitor on the bus, by sender), its
// reports per second, how far each reported position is from mpv's own
// time-pos read right after it, and the CPU of this process, which runs only
// the source and its event loop. mpv (with mpv-mpris) plays a tone on a
// private session bus; half-way it is paused for a while, so the figures
// show both.
//
//   mpris_follow_bench [--seconds N]     (default 20)
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "follow/mpris/mpris_source.h"
#include "tests/support/players/media_peers.h"
#include "tests/support/players/private_session_bus.h"

namespace {

using Clock = std::chrono::steady_clock;
using telvora::testing::ChildOptions;
using telvora::testing::ChildProcess;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The event loop alone, idle but for what the source does.
void RunLoopFor(std::chrono::duration<double> span) {
  QEventLoop loop;
  QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(span), &loop,
                     &QEventLoop::quit);
  loop.exec();
}

struct Call {
  double at_s;
  std::string member;  // interface.member
};

// Method calls from `sender` in dbus-monitor's profile output.
std::vector<Call> CallsFrom(const std::string& log, const std::string& sender) {
  std::vector<Call> calls;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string type, time, serial, from, to, path, interface_name, member;
    fields >> type >> time >> serial >> from >> to >> path >> interface_name >> member;
    if (type == "mc" && from == sender) calls.push_back({std::atof(time.c_str()), interface_name + "." + member});
  }
  return calls;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 20;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: mpris_follow_bench [--seconds N]\n");
      return 2;
    }
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/telvora-bench-bus", 1);
  QCoreApplication app(argc, argv);
  const std::string folder = telvora::testing::MakeTestFolder("telvora-mpris-bench");
  try {
    telvora::testing::PrivateSessionBus bus(folder);
    const std::string tone = telvora::testing::ToneFile(
        std::getenv("TELVORA_TONE_FILE") ? std::getenv("TELVORA_TONE_FILE")
                                         : "/tmp/telvora-test-tone-3600s.wav");
    telvora::testing::MpvPeer mpv(telvora::testing::MpvOptions(bus.address(), tone, folder));

    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(bus.address()), QStringLiteral("bench"));
    const std::string unique_name = connection.baseService().toStdString();
    ChildOptions monitor_options;
    monitor_options.argv = {"dbus-monitor", "--address", bus.address(), "--profile"};
    monitor_options.log_path = folder + "/monitor.log";
    ChildProcess monitor(monitor_options);
    RunLoopFor(std::chrono::milliseconds(500));  // the monitor in place

    std::vector<double> errors_ms;
    int reports = 0;
    {
      follow::MprisSource source(connection);
      source.OnReport = [&](const std::string&, const follow::PlayerReport& report) {
        ++reports;
        if (report.position_us && report.status == follow::PlayStatus::kPlaying) {
          errors_ms.push_back(static_cast<double>(mpv.TimePosUs() - *report.position_us) / 1000.0);
        }
      };
      RunLoopFor(std::chrono::milliseconds(500));
      source.Watch("mpris:org.mpris.MediaPlayer2.mpv");
      const auto start = Clock::now();
      const double cpu_start = CpuSeconds();
      RunLoopFor(std::chrono::duration<double>(seconds * 0.4));
      mpv.SetPause(true);
      RunLoopFor(std::chrono::duration<double>(seconds * 0.2));
      mpv.SetPause(false);
      RunLoopFor(std::chrono::duration<double>(seconds * 0.4));
      const double wall = std::chrono::duration<double>(Clock::now() - start).count();
      const double cpu = CpuSeconds() - cpu_start;
      RunLoopFor(std::chrono::milliseconds(300));  // the monitor's last lines
      monitor.Stop();

      const std::vector<Call> calls = CallsFrom(folder + "/monitor.log", unique_name);
      std::vector<double> reads_at;
      for (const Call& call : calls) {
        if (call.member == "org.freedesktop.DBus.Properties.Get") reads_at.push_back(call.at_s);
      }
      double closest_ms = 1e9;
      size_t most_in_a_second = 0;
      for (size_t i = 0; i < reads_at.size(); ++i) {
        if (i > 0) closest_ms = std::min(closest_ms, (reads_at[i] - reads_at[i - 1]) * 1000);
        const auto end = std::upper_bound(reads_at.begin() + static_cast<long>(i), reads_at.end(),
                                          reads_at[i] + 0.999);
        most_in_a_second = std::max(most_in_a_second, static_cast<size_t>(end - reads_at.begin()) - i);
      }
      std::printf("followed a playing mpv for %.1f s (paused %.1f s of it)\n", wall, seconds * 0.2);
      std::printf("D-Bus calls by the source: %zu in all, %.2f/s; %zu Position reads, at most %zu in "
                  "any second, never closer than %.1f ms; %zu other calls (finding the player)\n",
                  calls.size(), static_cast<double>(calls.size()) / wall, reads_at.size(),
                  most_in_a_second, closest_ms, calls.size() - reads_at.size());
      std::printf("reports told: %d (%.2f/s)\n", reports, reports / wall);
      // mpv-mpris answers Position from time-pos itself, which moves in steps of
      // about 35 ms here: this shows how far apart the two are when told.
      std::printf("reported position behind mpv's time-pos read after it (ms, includes the IPC read): "
                  "p50 %.1f, p95 %.1f, max %.1f (%zu reports)\n",
                  Percentile(errors_ms, 0.5), Percentile(errors_ms, 0.95),
                  errors_ms.empty() ? 0.0 : *std::max_element(errors_ms.begin(), errors_ms.end()),
                  errors_ms.size());
      std::printf("CPU of this process (source and event loop, and the bench's IPC reads): %.3f %% of a core\n",
                  100.0 * cpu / wall);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
  } catch (const base::Failure& failure) {
    std::fprintf(stderr, "mpris_follow_bench: %s\n", failure.what());
    std::filesystem::remove_all(folder);
    return 1;
  }
  std::filesystem::remove_all(folder);
  return 0;
}

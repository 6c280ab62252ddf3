// The reading rows of the performance table: for a generated film of a
// million cues in each format, the CPU time a process takes to open it
// against `wc -l` on the same file in the same run, and its peak memory
// against the file's size. Each figure is the best of several runs of a
// child process (getrusage of the child: user + system time, peak RSS).
//   reading_bench [--runs N] FOLDER_FOR_THE_FILES
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/reading/big_scripts.h"

namespace {

struct ChildCost {
  double cpu_s = 0;
  double peak_bytes = 0;
};

// Runs `argv` with standard output thrown away; its CPU time and peak RSS.
ChildCost RunChild(const std::vector<std::string>& argv) {
  std::fflush(stdout);  // a child must not print what is still buffered
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "reading_bench: %s failed\n", argv[0].c_str());
    std::exit(2);
  }
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return {seconds(usage.ru_utime) + seconds(usage.ru_stime),
          static_cast<double>(usage.ru_maxrss) * 1024.0};
}

ChildCost Best(const std::vector<std::string>& argv, int runs) {
  ChildCost best{1e9, 1e18};
  for (int i = 0; i < runs; ++i) {
    const ChildCost cost = RunChild(argv);
    best.cpu_s = std::min(best.cpu_s, cost.cpu_s);
    best.peak_bytes = std::min(best.peak_bytes, cost.peak_bytes);
  }
  return best;
}

std::string ReaderPath(const char* self) {
  const std::filesystem::path here = std::filesystem::path(self).parent_path();
  return (here / "read_script").string();
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--runs") {
    runs = std::max(1, std::atoi(args[1].c_str()));
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 1) {
    std::fputs("usage: reading_bench [--runs N] FOLDER_FOR_THE_FILES\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = args[0];
  std::filesystem::create_directories(folder);
  const struct {
    const char* format;
    const char* name;
    std::string (*make)();
    double cpu_goal;
  } kFiles[] = {{"MicroDVD", "big.sub", telvora::bench::BigMicroDvd, 5},
                {"SubRip", "big.srt", telvora::bench::BigSubRip, 8},
                {"WebVTT", "big.vtt", telvora::bench::BigWebVtt, 8},
                {"ASS", "big.ass", telvora::bench::BigAss, 8}};
  const std::string reader = ReaderPath(argv[0]);
  std::printf("%-9s %9s %9s %9s %8s %6s %11s %6s\n", "format", "file_MB", "read_s", "wc_l_s",
              "x_wc", "goal", "peak/file", "goal");
  bool all_met = true;
  for (const auto& file : kFiles) {
    const std::filesystem::path path = folder / file.name;
    if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << file.make();
    const double size = static_cast<double>(std::filesystem::file_size(path));
    // Both read the file from the page cache: one untimed run first.
    RunChild({"wc", "-l", path.string()});
    RunChild({reader, path.string()});
    const ChildCost wc = Best({"wc", "-l", path.string()}, runs);
    const ChildCost read = Best({reader, path.string()}, runs);
    const double ratio = read.cpu_s / std::max(wc.cpu_s, 1e-3);
    const double memory = read.peak_bytes / size;
    const bool met = ratio <= file.cpu_goal && memory <= 1.25;
    all_met = all_met && met;
    std::printf("%-9s %9.1f %9.3f %9.3f %7.1fx %5.0fx %10.2fx %5.2fx%s\n", file.format, size / 1e6,
                read.cpu_s, wc.cpu_s, ratio, file.cpu_goal, memory, 1.25, met ? "" : "  (not met)");
  }
  return all_met ? 0 : 1;
}

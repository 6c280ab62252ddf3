// How fast a large script loads and how much memory it holds: a film of a
// million cues, about 40 MB. Run: build/native/bench/load_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "playback/line_store.h"
#include "ui/headless/headless_backend.h"

namespace {

constexpr int kLines = 1'000'000;

const std::string& BigScript() {
  static const std::string script = [] {
    std::string out;
    out.reserve(41'000'000);
    std::mt19937 random(7);
    const std::string words = "the quick brown fox jumps over a lazy dog again and again|";
    for (int i = 0; i < kLines; ++i) {
      const int start = i * 50;
      out += "{" + std::to_string(start) + "}{" + std::to_string(start + 40) + "}";
      out.append(words, 0, 12 + random() % 20);
      out += "\r\n";
    }
    return out;
  }();
  return script;
}

void BM_IndexScript(benchmark::State& state) {
  for (auto _ : state) {
    telvora::LineStore store;
    store.SetText(BigScript());
    benchmark::DoNotOptimize(store.LineCount());
    state.counters["memory_per_file_byte"] =
        static_cast<double>(store.MemoryUsed()) / static_cast<double>(BigScript().size());
  }
  state.counters["file_MB"] = static_cast<double>(BigScript().size()) / 1e6;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BigScript().size()));
}
BENCHMARK(BM_IndexScript)->Unit(benchmark::kMillisecond);

void BM_LoadScriptFromFile(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "telvora_load_bench.sub";
  std::ofstream(path, std::ios::binary) << BigScript();
  ui::headless::HeadlessBackend backend;
  for (auto _ : state) {
    telvora::LineStore store;
    store.LoadScript(backend, path.string());
    benchmark::DoNotOptimize(store.LineCount());
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BigScript().size()));
}
BENCHMARK(BM_LoadScriptFromFile)->Unit(benchmark::kMillisecond);

void BM_LineAtRandom(benchmark::State& state) {
  telvora::LineStore store;
  store.SetText(BigScript());
  std::mt19937 random(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.LineAt(static_cast<int>(random() % kLines)));
  }
}
BENCHMARK(BM_LineAtRandom);

}  // namespace

BENCHMARK_MAIN();

// How fast a large script loads and how much memory it holds: a film of a
// million cues, about 40 MB as MicroDVD and 60 MB as SubRip; read, decoded,
// parsed and timed as playback does; and hostile scripts that once took
// quadratic time. Run: build/native/bench/load_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/reading/big_scripts.h"
#include "playback/line_scan.h"
#include "playback/line_store.h"
#include "playback/loaded_script.h"
#include "script/code_pages.h"
#include "script/markup.h"
#include "playback/virtual_host.h"

namespace {

constexpr int kLines = 1'000'000;
const std::string kWords = "the quick brown fox jumps over a lazy dog again and again|";

const std::string& BigScript() {
  static const std::string script = [] {
    std::string out;
    out.reserve(41'000'000);
    std::mt19937 random(7);
    for (int i = 0; i < kLines; ++i) {
      const int start = i * 50;
      out += "{" + std::to_string(start) + "}{" + std::to_string(start + 40) + "}";
      out.append(kWords, 0, 12 + random() % 20);
      out += "\r\n";
    }
    return out;
  }();
  return script;
}

// The same film as SubRip: numbered blocks of two text lines.
const std::string& BigSubRip() {
  static const std::string script = [] {
    std::string out;
    out.reserve(66'000'000);
    std::mt19937 random(7);
    for (int i = 0; i < kLines; ++i) {
      const int64_t start = int64_t{i} * 2000;
      out += std::to_string(i + 1) + "\r\n" + telvora::bench::ClockTime(start) + " --> " +
             telvora::bench::ClockTime(start + 1600) + "\r\n";
      out.append(kWords, 0, 12 + random() % 20);
      out += "\r\nsecond line\r\n\r\n";
    }
    return out;
  }();
  return script;
}

std::string DecodeAnsi(std::string_view bytes) {
  return script::DecodeSingleByte(bytes, *script::FindCodePage(script::kDefaultCodePage));
}

// A file holding `content` for as long as the benchmark runs.
class TempFile {
 public:
  TempFile(const char* name, const std::string& content)
      : path_(std::filesystem::temp_directory_path() / name) {
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

void ReportSize(benchmark::State& state, const std::string& script, size_t memory_used) {
  state.counters["file_MB"] = static_cast<double>(script.size()) / 1e6;
  state.counters["memory_per_file_byte"] =
      static_cast<double>(memory_used) / static_cast<double>(script.size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.size()));
}

void BM_IndexScript(benchmark::State& state) {
  size_t memory_used = 0;
  for (auto _ : state) {
    telvora::LineStore store;
    store.SetText(BigScript());
    benchmark::DoNotOptimize(store.LineCount());
    memory_used = store.MemoryUsed();
  }
  ReportSize(state, BigScript(), memory_used);
}
BENCHMARK(BM_IndexScript)->Unit(benchmark::kMillisecond);

void BM_LoadScriptFromFile(benchmark::State& state) {
  const TempFile file("telvora_load_bench.sub", BigScript());
  telvora::VirtualHost backend;
  for (auto _ : state) {
    telvora::LineStore store;
    store.LoadScript(backend, file.path());
    benchmark::DoNotOptimize(store.LineCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BigScript().size()));
}
BENCHMARK(BM_LoadScriptFromFile)->Unit(benchmark::kMillisecond);

// Decoding and format detection on top of the indexing, from bytes in
// memory (the copy handed over is made outside the timing).
void DecodeAndRead(benchmark::State& state, const std::string& script) {
  size_t memory_used = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string bytes = script;
    telvora::LoadedScript loaded;
    state.ResumeTiming();
    loaded.SetBytes(std::move(bytes), DecodeAnsi);
    benchmark::DoNotOptimize(loaded.Count());
    memory_used = loaded.MemoryUsed();
    state.PauseTiming();
    loaded = {};  // freeing is not part of reading
    state.ResumeTiming();
  }
  ReportSize(state, script, memory_used);
}

void BM_DecodeMicroDvd(benchmark::State& state) { DecodeAndRead(state, BigScript()); }
BENCHMARK(BM_DecodeMicroDvd)->Unit(benchmark::kMillisecond);

void BM_DecodeSubRip(benchmark::State& state) { DecodeAndRead(state, BigSubRip()); }
BENCHMARK(BM_DecodeSubRip)->Unit(benchmark::kMillisecond);

// What Open does: read the file, decode, parse.
void OpenFile(benchmark::State& state, const char* name, const std::string& script) {
  const TempFile file(name, script);
  telvora::VirtualHost backend;
  for (auto _ : state) {
    telvora::LoadedScript loaded;
    loaded.Load(backend, file.path());
    benchmark::DoNotOptimize(loaded.Count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.size()));
}

void BM_OpenMicroDvdFile(benchmark::State& state) {
  OpenFile(state, "telvora_load_bench.sub", BigScript());
}
BENCHMARK(BM_OpenMicroDvdFile)->Unit(benchmark::kMillisecond);

void BM_OpenSubRipFile(benchmark::State& state) {
  OpenFile(state, "telvora_load_bench.srt", BigSubRip());
}
BENCHMARK(BM_OpenSubRipFile)->Unit(benchmark::kMillisecond);

// Every entry timed once, as `telvora-cue lint` and playing from the start
// do: the cue fields and the frame or time conversions of each line.
void TimeEveryEntry(benchmark::State& state, const std::string& script) {
  telvora::LoadedScript loaded;
  loaded.SetBytes(script, DecodeAnsi);
  const telvora::CueTiming timing("25", ',', "10", "30", 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(telvora::RunsSkippedFromStart(loaded, timing));
  }
  state.SetItemsProcessed(state.iterations() * loaded.Count());
}

void BM_TimeMicroDvd(benchmark::State& state) { TimeEveryEntry(state, BigScript()); }
BENCHMARK(BM_TimeMicroDvd)->Unit(benchmark::kMillisecond);

void BM_TimeSubRip(benchmark::State& state) { TimeEveryEntry(state, BigSubRip()); }
BENCHMARK(BM_TimeSubRip)->Unit(benchmark::kMillisecond);

// Hostile scripts: marks that are never closed, an ASS Format line of ten
// million columns, a cue of one 20 MB line. Each is read in one pass.
std::string Repeated(std::string_view piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

const std::string kSubRipHead = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
const std::string kAssHead =
    "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
    "Text\r\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,";

// The tag stripper itself, on text that is never cut.
void BM_StripUnclosedBraces(benchmark::State& state) {
  const std::string text = Repeated("{\\", 1'000'000);
  for (auto _ : state) benchmark::DoNotOptimize(script::WithoutTags(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StripUnclosedBraces)->Unit(benchmark::kMillisecond);

void BM_DecodeSubRipUnclosedBraces(benchmark::State& state) {
  static const std::string script = kSubRipHead + Repeated("{\\", 1'000'000) + "\r\n";
  DecodeAndRead(state, script);
}
BENCHMARK(BM_DecodeSubRipUnclosedBraces)->Unit(benchmark::kMillisecond);

void BM_DecodeAssUnclosedBraces(benchmark::State& state) {
  static const std::string script = kAssHead + std::string(2'000'000, '{') + "\r\n";
  DecodeAndRead(state, script);
}
BENCHMARK(BM_DecodeAssUnclosedBraces)->Unit(benchmark::kMillisecond);

void BM_DecodeAssWideFormat(benchmark::State& state) {
  static const std::string script = "[Events]\r\nFormat: Start, End" +
                                    std::string(10'000'000, ',') + " Text\r\n" +
                                    "Dialogue: 0:00:01.00,0:00:02.00,A\r\n";
  DecodeAndRead(state, script);
}
BENCHMARK(BM_DecodeAssWideFormat)->Unit(benchmark::kMillisecond);

void BM_DecodeSubRipHugeCue(benchmark::State& state) {
  static const std::string script = kSubRipHead + std::string(20'000'000, 'y') + "\r\n";
  DecodeAndRead(state, script);
}
BENCHMARK(BM_DecodeSubRipHugeCue)->Unit(benchmark::kMillisecond);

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

// How fast the transcript opens and searches a film of a million cues (the
// rows timed at opening; every text folded by the first search), with
// accents in the text and the query. The opening must stay under 300 ms and
// a search under 100 ms.
// Run: build/native/bench/transcript_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "bench/reading/big_scripts.h"
#include "playback/cue_timing.h"
#include "playback/loaded_script.h"
#include "transcript/transcript.h"

namespace {

constexpr int kCues = 1'000'000;
const char* const kLines[] = {
    "Where did you put the key?", "Send me your résumé today.", "Ça va, merci beaucoup.",
    "We leave at dawn, not before.", "Nobody knows what happened here.",
    "Ich weiß es nicht, wirklich.", "The café on the corner is closed.",
};

const telvora::LoadedScript& Film() {
  static const telvora::LoadedScript script = [] {
    std::string text;
    text.reserve(70'000'000);
    std::mt19937 random(11);
    for (int i = 0; i < kCues; ++i) {
      const int64_t start = int64_t{i} * 2000;
      using telvora::bench::ClockTime;
      text += std::to_string(i + 1) + "\n" + ClockTime(start) + " --> " + ClockTime(start + 1500) +
              "\n" + kLines[random() % std::size(kLines)] + "\n" +
              kLines[random() % std::size(kLines)] + " " + std::to_string(i) + "\n\n";
    }
    telvora::LoadedScript loaded;
    loaded.SetBytes(std::move(text), [](std::string_view bytes) { return std::string(bytes); });
    return loaded;
  }();
  return script;
}

const telvora::CueTiming kTiming{"25", ',', "10", "0", 0};

void BM_OpenTranscript(benchmark::State& state) {
  const telvora::LoadedScript& film = Film();
  for (auto _ : state) {
    transcript::Transcript transcript;
    transcript.Build(film, nullptr, kTiming);
    benchmark::DoNotOptimize(transcript.RowCount());
  }
  state.counters["rows"] = kCues;
}
BENCHMARK(BM_OpenTranscript)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SearchTranscript(benchmark::State& state, const char* query) {
  transcript::Transcript transcript;
  transcript.Build(Film(), nullptr, kTiming);
  // The texts folded as by the first search (timed on its own below).
  size_t found = transcript.Search(query);
  for (auto _ : state) {
    found = transcript.Search(query);
    benchmark::DoNotOptimize(found);
  }
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_SearchTranscript, accented_query, "RÉSUMÉ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchTranscript, one_line, " 999999")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchTranscript, no_match, "zebra")->Unit(benchmark::kMillisecond);

// The first search after opening folds every row's text, kept for the next.
void BM_FirstSearchTranscript(benchmark::State& state) {
  size_t found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    transcript::Transcript transcript;
    transcript.Build(Film(), nullptr, kTiming);
    state.ResumeTiming();
    found = transcript.Search("RÉSUMÉ");
    benchmark::DoNotOptimize(found);
    state.PauseTiming();
    transcript = {};
    state.ResumeTiming();
  }
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_FirstSearchTranscript)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

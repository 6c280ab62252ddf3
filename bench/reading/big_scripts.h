#pragma once
// Films of a million cues in each format, the same every run: the files the
// reading benchmarks and the output dumps use. Cues carry the marks each
// format strips (tags, override blocks, entities, line breaks) now and then.
#include <cstdint>
#include <string>

namespace telvora::bench {

inline constexpr int kBigScriptCues = 1'000'000;

// A time as SubRip writes it (hh:mm:ss,mmm), or with `separator` before the
// milliseconds (WebVTT's '.'); `ass` writes ASS's h:mm:ss.cc.
std::string ClockTime(int64_t ms, char separator = ',', bool ass = false);

std::string BigMicroDvd();
std::string BigSubRip();
std::string BigWebVtt();
std::string BigAss();

}  // namespace telvora::bench

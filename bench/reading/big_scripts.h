#pragma once
// Films of a million cues in each format, the same every run: the files the
// reading benchmarks and the output dumps use. Cues carry the marks each
// format strips (tags, override blocks, entities, line breaks) now and then.
#include <string>

namespace telvora::bench {

inline constexpr int kBigScriptCues = 1'000'000;

std::string BigMicroDvd();
std::string BigSubRip();
std::string BigWebVtt();
std::string BigAss();

}  // namespace telvora::bench

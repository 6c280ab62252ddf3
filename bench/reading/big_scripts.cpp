/*
 * Builds each film as one string in memory, a million cues appended in index order. Every builder
 * seeds its own generator with 7 and draws once per cue through Words, so cue N has the same
 * words, mark and second line in all four formats, and only the syntax around them differs.
 * reading_bench keeps a film already on disk, so a change here reaches it only once the old file
 * is deleted.
 */
#include "bench/reading/big_scripts.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>

namespace telvora::bench {

namespace {

constexpr std::string_view kWords = "the quick brown fox jumps over a lazy dog again and again";

// One cue's words, and whether it gets a mark or a second line.
struct CueWords {
  std::string_view words;
  bool marked;
  bool two_lines;
};

// The length is 12 to 41 characters, within the 57 of kWords. Index 3 is marked, 4 has two lines
// and 10 has both.
CueWords Words(std::mt19937& random, int index) {
  return {kWords.substr(0, 12 + random() % 30), index % 7 == 3, index % 3 == 1};
}

}  // namespace

// Hours are not wrapped, so the last cues run past 555 h. 3723456 ms gives 01:02:03,456, or
// 1:02:03.45 for ASS, which cuts to hundredths and ignores `separator`.
std::string ClockTime(int64_t ms, char separator, bool ass) {
  char text[32];
  const auto h = static_cast<long long>(ms / 3'600'000);
  const auto m = static_cast<long long>(ms / 60'000 % 60);
  const auto s = static_cast<long long>(ms / 1000 % 60);
  if (ass) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%02lld", h, m, s,
                  static_cast<long long>(ms % 1000 / 10));
  } else {
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld%c%03lld", h, m, s, separator,
                  static_cast<long long>(ms % 1000));
  }
  return text;
}

std::string BigMicroDvd() {
  std::string out;
  out.reserve(45'000'000);
  std::mt19937 random(7);
  for (int i = 0; i < kBigScriptCues; ++i) {
    const CueWords cue = Words(random, i);
    // MicroDVD counts frames: at 25 a second, 50 and 40 frames match the 2000 and 1600 ms of the
    // other formats.
    const int start = i * 50;
    out += "{" + std::to_string(start) + "}{" + std::to_string(start + 40) + "}";
    if (cue.marked) out += "{y:i}";
    out += cue.words;
    if (cue.two_lines) out += "|second line";
    out += "\r\n";
  }
  return out;
}

std::string BigSubRip() {
  std::string out;
  out.reserve(80'000'000);
  std::mt19937 random(7);
  for (int i = 0; i < kBigScriptCues; ++i) {
    const CueWords cue = Words(random, i);
    const int64_t start = int64_t{i} * 2000;
    out += std::to_string(i + 1) + "\r\n" + ClockTime(start, ',', false) + " --> " +
           ClockTime(start + 1600, ',', false) + "\r\n";
    if (cue.marked) out += "<i>";
    out += cue.words;
    if (cue.marked) out += "</i>";
    if (cue.two_lines) out += "\r\nsecond line";
    // The blank line ends the cue; without it the next number would read as text.
    out += "\r\n\r\n";
  }
  return out;
}

std::string BigWebVtt() {
  std::string out = "WEBVTT\n\n";
  out.reserve(70'000'000);
  std::mt19937 random(7);
  for (int i = 0; i < kBigScriptCues; ++i) {
    const CueWords cue = Words(random, i);
    const int64_t start = int64_t{i} * 2000;
    out += ClockTime(start, '.', false) + " --> " + ClockTime(start + 1600, '.', false);
    if (i % 5 == 0) out += " align:start";
    out += "\n";
    if (cue.marked) out += "<v Anna>";
    out += cue.words;
    if (cue.marked) out += " &amp; co</v>";
    if (cue.two_lines) out += "\nsecond line";
    out += "\n\n";
  }
  return out;
}

std::string BigAss() {
  std::string out =
      "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
  out.reserve(100'000'000);
  std::mt19937 random(7);
  for (int i = 0; i < kBigScriptCues; ++i) {
    const CueWords cue = Words(random, i);
    const int64_t start = int64_t{i} * 2000;
    // The fields follow the order of the Format line above, with the text last.
    out += "Dialogue: 0," + ClockTime(start, '.', true) + "," + ClockTime(start + 1600, '.', true) +
           ",Default,,0,0,0,,";
    if (cue.marked) out += "{\\an8}{\\i1}";
    out += cue.words;
    if (cue.two_lines) out += "\\Nsecond line";
    out += "\n";
  }
  return out;
}

}  // namespace telvora::bench

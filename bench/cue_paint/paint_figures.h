#pragma once
// The figures of a run of paints: each paint's time, then the median, the
// 95th percentile and the worst, in milliseconds.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "overlay/cue_style.h"

namespace cue_paint {

// The two-line cue the figures are for, with a 4 px outline.
inline constexpr const char* kFirstLine = "I never thought I'd see you here,";
inline constexpr const char* kSecondLine = "not after what happened in Lisbon.";
inline telvora::CueStyle BenchStyle() {
  telvora::CueStyle style;
  style.outline_width_px = 4;
  return style;
}

struct Figures {
  double median_ms;
  double p95_ms;
  double worst_ms;
};

inline Figures FiguresOf(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) { return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
  return {at(0.5), at(0.95), ms.back()};
}

inline void Print(const char* backend, const Figures& f, size_t paints) {
  std::printf("%s: two-line cue, 4 px outline, %zu paints: median %.3f ms, p95 %.3f ms, worst %.3f ms "
              "(goal p95 <= 2 ms)\n",
              backend, paints, f.median_ms, f.p95_ms, f.worst_ms);
}

}  // namespace cue_paint

#pragma once
// The script's own styling over a cue's shown text: runs of italic, bold,
// underlined or coloured letters. Only styled stretches have a run; the
// letters between runs are drawn in the display's own style. Kept apart
// from the readers so that the windows that draw a cue can see it.
#include <cstdint>
#include <optional>
#include <vector>

namespace script {

struct StyleRun {
  // Bytes of the shown text, begin < end, runs in order and apart.
  uint32_t begin = 0;
  uint32_t end = 0;
  bool italic = false;
  bool bold = false;
  bool underline = false;
  // 0xRRGGBB; none: the display's letter colour.
  std::optional<uint32_t> rgb;

  friend bool operator==(const StyleRun&, const StyleRun&) = default;
};

using StyleRuns = std::vector<StyleRun>;

}  // namespace script

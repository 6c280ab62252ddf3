#pragma once
// The layers of the sources, bottom to top, and what each may include.
#include <string_view>
#include <vector>

namespace layers {

struct Layer {
  std::string_view name;
  // Higher layers build on lower ones; a layer uses only lower levels.
  int level;
  // Where its files are: a folder ("playback/") or the start of a file path
  // ("shell/program."). A file belongs to the layer with the longest match.
  std::vector<std::string_view> paths;
  // The layers its files may include besides their own.
  std::vector<std::string_view> uses;
  // Tools and tests on top may include every layer of a lower level.
  bool uses_all_below = false;
};

const std::vector<Layer>& LayerTable();

}  // namespace layers

#pragma once
// The widths of the lines measured last, by font: a cue's lines are
// measured while it is laid out and again while it is drawn, and shaping a
// line costs far more than finding it here.
#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "ui/font.h"

namespace ui {

class RecentWidths {
 public:
  explicit RecentWidths(size_t capacity) : capacity_(capacity) {}

  // The width kept for `line` in `font`; it becomes the most recent.
  std::optional<int> Find(std::string_view line, const Font& font);
  // Keeps a width just measured; the least recent one goes when full.
  void Add(std::string line, const Font& font, int width);

 private:
  struct Entry {
    std::string line;
    Font font;
    int width;
  };
  size_t capacity_;
  std::list<Entry> entries_;  // most recent first
};

}  // namespace ui

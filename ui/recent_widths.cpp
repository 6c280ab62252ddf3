/*
 * Keeps measured widths in a list ordered by last use, searched from the front.
 */
#include "ui/recent_widths.h"

#include <utility>

namespace ui {

std::optional<int> RecentWidths::Find(std::string_view line, const Font& font) {
  for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
    if (entry->line == line && entry->font == font) {
      // Relinks the node without copying it, so front() is now the entry just found.
      entries_.splice(entries_.begin(), entries_, entry);
      return entries_.front().width;
    }
  }
  return std::nullopt;
}

void RecentWidths::Add(std::string line, const Font& font, int width) {
  if (capacity_ == 0) return;
  entries_.push_front({std::move(line), font, width});
  if (entries_.size() > capacity_) entries_.pop_back();
}

}  // namespace ui

/*
 * Collects bytes in partial_ until a newline arrives, then hands the line to the callback; the
 * state carries over between calls, so a line may arrive in many pieces.
 */
#include "follow/mpv/line_buffer.h"

namespace follow::mpv {

void LineBuffer::Append(std::string_view bytes,
                        const std::function<void(std::string_view)>& on_line) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (!dropping_) {
      // The limit counts a "\r" but not the newline: with a limit of 4, "abcd" passes and "abcde"
      // is dropped.
      if (partial_.size() + piece.size() > max_line_) {
        dropping_ = true;
        partial_.clear();
        partial_.shrink_to_fit();
      } else {
        partial_.append(piece);
      }
    }
    if (end == std::string_view::npos) return;
    bytes.remove_prefix(end + 1);
    if (!dropping_) {
      std::string line = std::move(partial_);
      partial_.clear();
      if (!line.empty() && line.back() == '\r') line.pop_back();
      on_line(line);
    }
    dropping_ = false;
  }
}

void LineBuffer::Clear() {
  partial_.clear();
  dropping_ = false;
}

}  // namespace follow::mpv

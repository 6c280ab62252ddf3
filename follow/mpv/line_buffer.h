#pragma once
// Cuts a byte stream into lines. A line longer than the limit is dropped
// whole (up to its newline), so a server that never ends a line cannot make
// the buffer grow without bound.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace follow::mpv {

class LineBuffer {
 public:
  static constexpr size_t kDefaultMaxLine = size_t{1} << 20;
  explicit LineBuffer(size_t max_line = kDefaultMaxLine) : max_line_(max_line) {}

  // Adds bytes and hands over each line they complete, without its "\n"
  // (nor a "\r" before it).
  void Append(std::string_view bytes, const std::function<void(std::string_view)>& on_line);
  // Forgets a partial line (a new connection starts afresh).
  void Clear();

  size_t pending() const { return partial_.size(); }

 private:
  size_t max_line_;
  std::string partial_;
  bool dropping_ = false;  // inside a line over the limit
};

}  // namespace follow::mpv

#pragma once
// Whether the transcript keeps the current cue in view: it follows until
// the user scrolls by hand, and again once they press Follow.
#include <cstddef>
#include <optional>

namespace transcript {

class FollowState {
 public:
  bool following() const { return following_; }
  std::optional<size_t> current_row() const { return current_; }

  // The cue on display moved to `row`: the row to bring into view, if the
  // transcript follows.
  std::optional<size_t> CurrentRowIs(std::optional<size_t> row) {
    current_ = row;
    return following_ ? current_ : std::nullopt;
  }
  // Scrolled, paged or searched by hand: the view stays where it was put.
  void MovedByHand() { following_ = false; }
  // Follow pressed: the current row at once.
  std::optional<size_t> PressFollow() {
    following_ = true;
    return current_;
  }

 private:
  bool following_ = true;
  std::optional<size_t> current_;
};

}  // namespace transcript

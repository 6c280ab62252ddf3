#pragma once
// A few words on the overlay for what a hot key just did ("Paused",
// "Speed +1"), shown for a moment at the strip's top left: the panel is
// often behind a full-screen player, the overlay never is.
#include <cstdint>
#include <string>

#include "ui/label.h"
#include "ui/timer.h"

namespace telvora {

class TForm2;

class ActionNotice {
 public:
  // Adds its labels to `overlay`, above the cue's letters.
  explicit ActionNotice(TForm2& overlay);
  ActionNotice(const ActionNotice&) = delete;
  ActionNotice& operator=(const ActionNotice&) = delete;

  // Shows `text` for kShownMs from now; a newer notice replaces an older one.
  void Show(const std::string& text);
  bool shown() const { return text_.visible(); }
  const ui::Label& text_label() const { return text_; }

  static constexpr uint32_t kShownMs = 1500;

 private:
  void Hide();

  ui::Label outline_;  // the black copy behind, as the cue has
  ui::Label text_;
  ui::Timer hide_timer_;
};

}  // namespace telvora

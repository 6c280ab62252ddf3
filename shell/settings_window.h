#pragma once
// The settings window over the overlay: what it shows is the overlay's cue
// style, each change is drawn on the overlay at once, Cancel puts the style
// back as it was and OK keeps it. The place of the second script's cue
// (above or below the first's) is shown and kept the same way.
#include <functional>
#include <optional>

#include "overlay/cue_style.h"
#include "ui/settings_dialog.h"

namespace ui {
class Application;
class Form;
}  // namespace ui

namespace telvora {

class TForm2;

ui::SettingsFields FieldsOf(const CueStyle& style, bool remember_sync);
// The style the fields describe (each number kept within its range).
CueStyle StyleOf(const ui::SettingsFields& fields);

class SettingsWindow {
 public:
  SettingsWindow(ui::Application& app, TForm2& overlay) : app_(app), overlay_(overlay) {}

  // Runs the window; the fields accepted, or nothing when cancelled.
  std::optional<ui::SettingsFields> Run(bool remember_sync, const ui::Form* owner);
  // While the window is open the overlay's style is only a preview.
  bool previewing() const { return previewing_; }

 private:
  ui::Application& app_;
  TForm2& overlay_;
  bool previewing_ = false;
};

}  // namespace telvora

#pragma once
// The settings window as the program describes it: the fields it edits and
// how it is run. Each backend shows it as an ordinary dialog of its own
// kind (Win32 dialog controls, Qt widgets), modal, reachable by keyboard
// (Tab, Enter for OK, Esc for Cancel, a mnemonic for each field).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/geometry.h"

namespace ui {

class Application;
class Form;

// What the window edits, in the window's own terms.
struct SettingsFields {
  // The program fills every field (the look's defaults are its own).
  std::string font_face;
  int font_size_pt = 0;
  bool bold = false;
  bool italic = false;
  Color letter_color;
  Color outline_color;
  int outline_width_px = 0;
  int shadow_offset_px = 0;
  Color shadow_color;
  Color box_color;
  int box_opacity_percent = 0;
  bool top = false;
  // Nothing: where the strip always went.
  std::optional<int> margin_percent;
  int width_percent = 0;
  enum class Alignment { kLeft, kCentre, kRight };
  Alignment alignment = Alignment::kCentre;
  int line_spacing_percent = 0;
  bool ignore_script_styling = false;
  // The second script's cue under the first's (else above it).
  bool second_below = false;
  bool remember_sync = false;

  friend bool operator==(const SettingsFields&, const SettingsFields&) = default;
};

// The range each number may take in the window (the program's own).
struct SettingsRanges {
  int size_min = 0, size_max = 0;
  int outline_min = 0, outline_max = 0;
  int shadow_min = 0, shadow_max = 0;
  int opacity_min = 0, opacity_max = 0;
  int margin_min = 0, margin_max = 0;
  int width_min = 0, width_max = 0;
  int spacing_min = 0, spacing_max = 0;
};

// The window's title and the words of its buttons, one source for the
// backends and their tests.
inline constexpr const char* kSettingsTitle = "Settings";
inline constexpr const char* kResetToDefaults = "&Reset to defaults";

// The fields' labels, '&' before each mnemonic; each backend names its
// control after the field's key (also the settings file's key).
struct SettingsFieldLabel {
  const char* key;
  const char* label;
};
namespace settings_labels {
inline constexpr SettingsFieldLabel kFace{"font", "&Face:"};
inline constexpr SettingsFieldLabel kSize{"size", "&Size (points):"};
inline constexpr SettingsFieldLabel kBold{"bold", "&Bold"};
inline constexpr SettingsFieldLabel kItalic{"italic", "&Italic"};
inline constexpr SettingsFieldLabel kColour{"colour", "&Colour:"};
inline constexpr SettingsFieldLabel kOutlineColour{"outline_colour", "&Outline colour:"};
inline constexpr SettingsFieldLabel kOutlineWidth{"outline_width", "Outline &width (px):"};
inline constexpr SettingsFieldLabel kShadowOffset{"shadow_offset", "S&hadow offset (px):"};
inline constexpr SettingsFieldLabel kShadowColour{"shadow_colour", "Shadow co&lour:"};
inline constexpr SettingsFieldLabel kBoxColour{"box_colour", "Bo&x colour:"};
inline constexpr SettingsFieldLabel kBoxOpacity{"box_opacity", "Box o&pacity (%):"};
inline constexpr SettingsFieldLabel kPosition{"position", "Posi&tion:"};
inline constexpr SettingsFieldLabel kMargin{"margin", "&Margin (% of the monitor):"};
inline constexpr SettingsFieldLabel kWidth{"width", "Wi&dth (% of the monitor):"};
inline constexpr SettingsFieldLabel kAlignment{"alignment", "&Alignment:"};
inline constexpr SettingsFieldLabel kLineSpacing{"line_spacing", "Li&ne spacing (%):"};
inline constexpr SettingsFieldLabel kIgnoreStyling{"ignore_script_styling",
                                                   "I&gnore the script's styling"};
inline constexpr SettingsFieldLabel kSecondBelow{"second_below", "Second script b&elow the first"};
inline constexpr SettingsFieldLabel kRememberSync{"remember_sync", "Remember s&ync settings"};
}  // namespace settings_labels
// The margin's word for "where the strip always went" (the lowest value).
inline constexpr const char* kAutoMarginText = "Auto";
// The choices of the two lists, in the order of their enums.
inline constexpr const char* kPositionWords[] = {"Bottom", "Top"};
inline constexpr const char* kAlignmentWords[] = {"Left", "Centre", "Right"};

struct SettingsDialogRequest {
  SettingsFields fields;
  SettingsRanges ranges;
  // "Reset to defaults" fills the window with these (but for
  // remember_sync, which stays as the window shows it).
  SettingsFields defaults;
  // Each change as it is made (a field left half typed is not one), so the
  // overlay shows it at once.
  std::function<void(const SettingsFields&)> on_change;
  const Form* owner = nullptr;
};

// The colours as the window shows them: "#rrggbb" (either case when read).
std::string ColorFieldText(Color color);
std::optional<Color> ParseColorField(std::string_view text);

// Runs the window modally; keys typed into it are the window's, never hot
// keys. The fields as accepted with OK (or Enter), nothing for Cancel (Esc,
// the close box).
std::optional<SettingsFields> RunSettingsDialog(Application& app, SettingsDialogRequest request);

}  // namespace ui

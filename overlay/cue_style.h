#pragma once
// How the overlay draws a cue. The overlay owns it; the panel's font arrows
// step its size through the program, and the settings file keeps it
// (overlay/cue_style_settings.h). Every default is the look the overlay has
// always had: bold yellow Arial letters of 24 points with a black outline
// two pixels wide, no shadow, no box, centred on a strip placed 180 px
// below the middle of its monitor.
#include <optional>
#include <string>

#include "ui/geometry.h"

namespace telvora {

enum class CuePosition { kBottom, kTop };
enum class CueAlignment { kLeft, kCentre, kRight };

// The range of each number; a value outside it is not a style.
struct CueStyleRange {
  int min;
  int max;
};
inline constexpr CueStyleRange kCueSizeRange{1, 1000};
inline constexpr CueStyleRange kCueOutlineRange{0, 8};
inline constexpr CueStyleRange kCueShadowRange{0, 32};
inline constexpr CueStyleRange kCueBoxOpacityRange{0, 100};
inline constexpr CueStyleRange kCueMarginRange{0, 50};
inline constexpr CueStyleRange kCueWidthRange{10, 100};
inline constexpr CueStyleRange kCueLineSpacingRange{50, 300};

struct CueStyle {
  // Any installed face; a missing one is the system's choice.
  std::string font_face = "Arial";
  int font_size_pt = 24;  // 32 px high at 96 dots per inch
  bool bold = true;
  bool italic = false;
  ui::Color letter_color = ui::colors::kYellow;
  // Around every letter; 0 px: none.
  ui::Color outline_color = ui::colors::kBlack;
  int outline_width_px = 2;
  // A copy of the letters this far down and to the right; 0 px: none.
  int shadow_offset_px = 0;
  ui::Color shadow_color = ui::colors::kBlack;
  // A box behind the lines; at 0 % there is none and the strip is as
  // see-through and click-through as ever.
  ui::Color box_color = ui::colors::kBlack;
  int box_opacity_percent = 0;
  // The strip at the bottom or the top of its monitor, this far (in % of
  // the monitor's height) from that edge. Without a margin the strip goes
  // where it always went: its middle 180 px below (kTop: above) the middle
  // of the monitor.
  CuePosition position = CuePosition::kBottom;
  std::optional<int> margin_percent;
  // The longest line, in % of the monitor's width. 100 is the strip's
  // whole width (the monitor less 20 px, lines wrapping 8 px in from its
  // edges).
  int max_width_percent = 100;
  CueAlignment alignment = CueAlignment::kCentre;
  // In % of the face's own line height.
  int line_spacing_percent = 100;
  // Plain letters, the script's italics, bold and colours left out.
  bool ignore_script_styling = false;

  friend bool operator==(const CueStyle&, const CueStyle&) = default;
};

}  // namespace telvora

#pragma once
// Where a styled cue's lines go on the overlay's strip, and the box behind
// them: platform-free, measured by the backend's text measure, so both
// backends place every line on the same pixels.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "overlay/cue_style.h"
#include "script/style_runs.h"
#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/text_wrap.h"

namespace telvora {

// The style's letters as a font (the face, size, bold and italic) on a
// monitor of `dpi` dots per inch.
ui::Font CueFont(const CueStyle& style, int dpi = ui::kDesignDpi);

// Whether the style is drawn as the overlay always drew it: three label
// copies (two black ones 2 px up-left and down-right of the letters). Only
// the size and the strip's position may differ from the defaults.
bool IsClassicLook(const CueStyle& style);

// A stretch of a line in one of the script's styles, drawn in its own font
// and colour.
struct CuePiece {
  std::string text;
  ui::Font font;
  std::optional<ui::Color> color;  // none: the style's letter colour
  bool underline = false;
  // From the line's letters' left edge, by the measure.
  int left = 0;
  int width = 0;
};

struct CueLine {
  std::string text;
  // The script's styling, left to right; empty when the line is all in the
  // style's font.
  std::vector<CuePiece> pieces;
  // The line's box on the strip (text aligned across it, starting at its
  // top) and where its letters fall in it, by the measure.
  ui::Rect box;
  ui::Rect letters;
};

struct CueLayout {
  std::vector<CueLine> lines;
  // Behind the lines when the style has a box; padded by the outline.
  std::optional<ui::Rect> box;
  // How tall the strip must be for the lines, their outline and shadow.
  int height = 0;
};

// Lays `text` out on a strip `strip_width` wide on a monitor `monitor_width`
// wide: wrapped to the style's maximum width (less room for the outline),
// one line every `line_height` × spacing pixels, aligned in a column that
// is centred on the strip.
CueLayout LayOutStyledCue(const CueStyle& style, const std::string& text, int strip_width,
                          int monitor_width, int line_height, const ui::MeasureWidth& measure);

// The letters of `run` in the style's font: bold or italic where either says.
ui::Font RunFont(const CueStyle& style, const script::StyleRun& run, int dpi = ui::kDesignDpi);

// Width in pixels of one line of text in `font`.
using MeasureInFont = std::function<int(const std::string& text, const ui::Font& font)>;

// The same for a cue with the script's own styling: `runs` over `text`,
// each line measured and drawn piece by piece in fonts at `dpi`.
CueLayout LayOutStyledCue(const CueStyle& style, const std::string& text,
                          std::span<const script::StyleRun> runs, int strip_width,
                          int monitor_width, int line_height, const MeasureInFont& measure,
                          int dpi = ui::kDesignDpi);

// Where a strip `height` tall goes on `monitor` by the style's margin from
// the bottom or the top; nullopt when the style has no margin (the strip
// stays where it was put).
std::optional<int> StripTopByMargin(const CueStyle& style, ui::Rect monitor, int height);

// The letters' colour with the overlay's key colour nudged off it, so no
// chosen colour turns see-through.
ui::Color OffKey(ui::Color color, ui::Color key);

}  // namespace telvora

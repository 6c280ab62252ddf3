#include "overlay/cue_layout.h"

#include <algorithm>

namespace telvora {

namespace {

// Lines wrap this far in from each side of their column, as the classic
// look's lines wrap in from the strip.
constexpr int kColumnMargin = 8;
// Room around the lines inside the box, beyond the outline.
constexpr int kBoxPadding = 4;

}  // namespace

ui::Font CueFont(const CueStyle& style, int dpi) {
  ui::Font font;
  font.dpi = dpi;
  font.name = style.font_face;
  font.size_pt = style.font_size_pt;
  font.bold = style.bold;
  font.italic = style.italic;
  return font;
}

bool IsClassicLook(const CueStyle& style) {
  CueStyle classic;
  classic.font_size_pt = style.font_size_pt;
  classic.position = style.position;
  classic.margin_percent = style.margin_percent;
  classic.ignore_script_styling = style.ignore_script_styling;
  return style == classic;
}

CueLayout LayOutStyledCue(const CueStyle& style, const std::string& text, int strip_width,
                          int monitor_width, int line_height, const ui::MeasureWidth& measure) {
  const int column =
      std::clamp(monitor_width * style.max_width_percent / 100, 1, std::max(1, strip_width));
  const int column_left = (strip_width - column) / 2;
  const int outline = style.outline_width_px;
  const int inset = kColumnMargin + outline;
  const int wrap_width = std::max(1, column - 2 * inset);
  const int pitch = std::max(1, line_height * style.line_spacing_percent / 100);
  const int pad = outline + kBoxPadding;

  CueLayout layout;
  int top = pad;
  for (std::string& line : ui::WrapLines(text, wrap_width, measure)) {
    const ui::Rect box{column_left + inset, top, wrap_width, line_height};
    const int width = measure(line);
    int left = box.left;
    if (style.alignment == CueAlignment::kCentre) left += (box.width - width) / 2;
    if (style.alignment == CueAlignment::kRight) left = box.Right() - width;
    layout.lines.push_back({std::move(line), box, {left, top, width, line_height}});
    top += pitch;
  }
  const int lines_bottom =
      layout.lines.empty() ? pad : layout.lines.back().box.Bottom();
  layout.height = lines_bottom + pad + style.shadow_offset_px;

  bool any_letters = false;
  for (const CueLine& line : layout.lines) any_letters = any_letters || line.letters.width > 0;
  if (style.box_opacity_percent > 0 && any_letters) {
    int left = strip_width;
    int right = 0;
    for (const CueLine& line : layout.lines) {
      if (line.letters.width == 0) continue;
      left = std::min(left, line.letters.left);
      right = std::max(right, line.letters.Right());
    }
    left = std::max(0, left - pad);
    right = std::min(strip_width, right + pad + style.shadow_offset_px);
    layout.box = ui::Rect{left, 0, right - left, layout.height};
  }
  return layout;
}

std::optional<int> StripTopByMargin(const CueStyle& style, ui::Rect monitor, int height) {
  if (!style.margin_percent) return std::nullopt;
  const int margin = monitor.height * *style.margin_percent / 100;
  if (style.position == CuePosition::kTop) return monitor.top + margin;
  return monitor.Bottom() - margin - height;
}

ui::Color OffKey(ui::Color color, ui::Color key) {
  if (!(color == key)) return color;
  return {static_cast<uint8_t>(key.r == 255 ? 254 : key.r + 1), key.g, key.b};
}

}  // namespace telvora

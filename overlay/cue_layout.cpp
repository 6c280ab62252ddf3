/*
 * Works out where a cue's lines go on the strip, without drawing anything. Column turns the style
 * and the two widths into pixel geometry, the text is wrapped to its wrap width, AddLine stacks
 * the lines downwards, and Finish derives the strip's height and the box from them. One
 * LayOutStyledCue measures whole lines with a single measure; the other cuts lines into pieces
 * where style runs begin or end.
 */
#include "overlay/cue_layout.h"

#include <algorithm>

#include "ui/text_wrap.h"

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

// Compared with a default style that takes over this one's size, position, margin and
// script-styling choice, so those four never end the classic look.
bool IsClassicLook(const CueStyle& style) {
  CueStyle classic;
  classic.font_size_pt = style.font_size_pt;
  classic.position = style.position;
  classic.margin_percent = style.margin_percent;
  classic.ignore_script_styling = style.ignore_script_styling;
  return style == classic;
}

namespace {

// The column's geometry for a style on a strip.
struct Column {
  Column(const CueStyle& style, int strip_width, int monitor_width, int line_height) {
    // A share of the monitor's width, but never wider than the strip. The inner max keeps clamp's
    // upper bound from falling below its lower one.
    const int column =
        std::clamp(monitor_width * style.max_width_percent / 100, 1, std::max(1, strip_width));
    const int outline = style.outline_width_px;
    inset = kColumnMargin + outline;
    left = (strip_width - column) / 2;
    // With a column of 1000 and an outline of 2, the inset is 10 and lines wrap at 980.
    wrap_width = std::max(1, column - 2 * inset);
    pitch = std::max(1, line_height * style.line_spacing_percent / 100);
    pad = outline + kBoxPadding;
  }
  int inset;
  int left;
  int wrap_width;
  int pitch;
  int pad;
};

// Adds a line `width` wide below the ones before, aligned in its box.
void AddLine(const CueStyle& style, const Column& column, int line_height, CueLine line,
             int width, CueLayout& layout) {
  // The count of lines already placed gives the row, so lines must be added from top to bottom,
  // each before the next.
  const int top = column.pad + column.pitch * static_cast<int>(layout.lines.size());
  line.box = ui::Rect{column.left + column.inset, top, column.wrap_width, line_height};
  int left = line.box.left;
  if (style.alignment == CueAlignment::kCentre) left += (line.box.width - width) / 2;
  if (style.alignment == CueAlignment::kRight) left = line.box.Right() - width;
  line.letters = {left, top, width, line_height};
  layout.lines.push_back(std::move(line));
}

// The strip's height and the box, once every line is placed.
void Finish(const CueStyle& style, const Column& column, int strip_width, CueLayout& layout) {
  const int pad = column.pad;
  // The last line counts with its full height, not the pitch, so spacing under 100 percent does
  // not cut it off.
  const int lines_bottom = layout.lines.empty() ? pad : layout.lines.back().box.Bottom();
  layout.height = lines_bottom + pad + style.shadow_offset_px;

  bool any_letters = false;
  for (const CueLine& line : layout.lines) any_letters = any_letters || line.letters.width > 0;
  if (style.box_opacity_percent > 0 && any_letters) {
    // Starts inside out, so the first line with letters sets both edges; any_letters guarantees
    // there is one.
    int left = strip_width;
    int right = 0;
    for (const CueLine& line : layout.lines) {
      // A blank line keeps its row in the height but must not widen the box.
      if (line.letters.width == 0) continue;
      left = std::min(left, line.letters.left);
      right = std::max(right, line.letters.Right());
    }
    left = std::max(0, left - pad);
    right = std::min(strip_width, right + pad + style.shadow_offset_px);
    layout.box = ui::Rect{left, 0, right - left, layout.height};
  }
}

// The pieces of [begin, end): cut where a run begins or ends.
std::vector<CuePiece> Pieces(const CueStyle& style, std::string_view text,
                             std::span<const script::StyleRun> runs, size_t begin, size_t end,
                             const MeasureInFont& measure, int dpi) {
  std::vector<CuePiece> pieces;
  const ui::Font plain = CueFont(style, dpi);
  int left = 0;
  auto add = [&](size_t from, size_t to, const script::StyleRun* run) {
    if (from >= to) return;
    CuePiece piece;
    piece.text = std::string(text.substr(from, to - from));
    piece.font = run ? RunFont(style, *run, dpi) : plain;
    if (run && run->rgb) {
      const uint32_t rgb = *run->rgb;
      piece.color = ui::Color{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                              static_cast<uint8_t>(rgb)};
    }
    piece.underline = run && run->underline;
    piece.left = left;
    piece.width = measure(piece.text, piece.font);
    left += piece.width;
    pieces.push_back(std::move(piece));
  };
  size_t at = begin;
  // Expects runs ordered by their begin, since the loop stops at the first one past the range.
  // `at` marks the text already cut, so where runs overlap the earlier one wins: for 0 to 10 with
  // runs 2-5 and 4-8, the pieces are 0-2 plain, 2-5, 5-8 and 8-10 plain.
  for (const script::StyleRun& run : runs) {
    if (run.end <= at) continue;
    if (run.begin >= end) break;
    add(at, std::max<size_t>(at, run.begin), nullptr);
    const size_t run_end = std::min<size_t>(end, run.end);
    add(std::max<size_t>(at, run.begin), run_end, &run);
    at = run_end;
  }
  add(at, end, nullptr);
  return pieces;
}

}  // namespace

CueLayout LayOutStyledCue(const CueStyle& style, const std::string& text, int strip_width,
                          int monitor_width, int line_height, const ui::MeasureWidth& measure) {
  const Column column(style, strip_width, monitor_width, line_height);
  CueLayout layout;
  for (std::string& line : ui::WrapLines(text, column.wrap_width, measure)) {
    // Measured before the move below empties the string.
    const int width = measure(line);
    CueLine placed;
    placed.text = std::move(line);
    AddLine(style, column, line_height, std::move(placed), width, layout);
  }
  Finish(style, column, strip_width, layout);
  return layout;
}

// A run can add bold or italic to the style's font but not take them away.
ui::Font RunFont(const CueStyle& style, const script::StyleRun& run, int dpi) {
  ui::Font font = CueFont(style, dpi);
  font.bold = font.bold || run.bold;
  font.italic = font.italic || run.italic;
  return font;
}

CueLayout LayOutStyledCue(const CueStyle& style, const std::string& text,
                          std::span<const script::StyleRun> runs, int strip_width,
                          int monitor_width, int line_height, const MeasureInFont& measure,
                          int dpi) {
  const Column column(style, strip_width, monitor_width, line_height);
  // Wrapping measures through the same cutting as the final pieces, so a bold run counts at its
  // bold width when the line break is chosen.
  const auto range_width = [&](size_t begin, size_t end) {
    int width = 0;
    for (const CuePiece& piece : Pieces(style, text, runs, begin, end, measure, dpi)) {
      width += piece.width;
    }
    return width;
  };
  CueLayout layout;
  for (const ui::TextRange& range : ui::WrapRanges(text, column.wrap_width, range_width)) {
    CueLine line;
    line.text = text.substr(range.begin, range.end - range.begin);
    line.pieces = Pieces(style, text, runs, range.begin, range.end, measure, dpi);
    int width = 0;
    for (const CuePiece& piece : line.pieces) width += piece.width;
    AddLine(style, column, line_height, std::move(line), width, layout);
  }
  Finish(style, column, strip_width, layout);
  return layout;
}

// No margin set gives nullopt, while a margin of 0 still gives a place. On a monitor 1080 high
// with its top at 0, 5 percent is 54, so a strip 100 high at the bottom starts at 926.
std::optional<int> StripTopByMargin(const CueStyle& style, ui::Rect monitor, int height) {
  if (!style.margin_percent) return std::nullopt;
  const int margin = monitor.height * *style.margin_percent / 100;
  if (style.position == CuePosition::kTop) return monitor.top + margin;
  return monitor.Bottom() - margin - height;
}

ui::Color OffKey(ui::Color color, ui::Color key) {
  if (!(color == key)) return color;
  // One step of red is enough to differ from the key; at 255 it steps down, as adding would wrap
  // to 0.
  return {static_cast<uint8_t>(key.r == 255 ? 254 : key.r + 1), key.g, key.b};
}

}  // namespace telvora

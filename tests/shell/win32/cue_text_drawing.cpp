/*
 * Draws a cue's text with the system's own DrawText and counts the pixels where two captures
 * disagree about one colour. CueTextDrawn makes the reference picture, which is then held against
 * a capture of the real window, either pixel for pixel or with the coloured areas laid on each
 * other. Nothing is kept between calls.
 */
#include "tests/shell/win32/cue_text_drawing.h"

#include <windows.h>

#include <algorithm>

#include "ui/win32/scoped_handles.h"
#include "ui/win32/text_encoding.h"

namespace program_test {

using telvora::testing::WindowCapture;

WindowCapture CueTextDrawn(ui::win32::FontCache& fonts, const ui::Font& font, ui::Rect label,
                           ui::Size area, const std::string& text, DrawnAs as) {
  return WindowCapture::Drawn(area.width, area.height, [&](HDC dc) {
    RECT box{label.left, label.top, label.Right(), label.Bottom()};
    ui::win32::ScopedSelection selected(dc, fonts.Get(font));
    SetTextColor(dc, RGB(ui::colors::kYellow.r, ui::colors::kYellow.g, ui::colors::kYellow.b));
    SetBkMode(dc, TRANSPARENT);
    // Without DT_NOPREFIX an "&" is swallowed and underlines the next letter, so "&Hidden" would
    // show as "Hidden".
    const UINT format =
        DT_SINGLELINE | DT_CENTER | DT_TOP | (as == DrawnAs::kPrefixMarks ? 0 : DT_NOPREFIX);
    if (as == DrawnAs::kAnsiBytes) {
      DrawTextA(dc, text.data(), static_cast<int>(text.size()), &box, format);
    } else {
      const std::wstring wide = ui::win32::Utf8ToWide(text);
      DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &box, format);
    }
  });
}

int Differences(const WindowCapture& a, const WindowCapture& b, ui::Color c) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    // A pixel counts when just one side has the colour; two different other colours count as
    // equal. The loops follow a's size, so b should match it.
    for (int x = 0; x < a.width(); ++x) n += (a.At(x, y) == c) != (b.At(x, y) == c) ? 1 : 0;
  }
  return n;
}

int DifferencesInPlace(const WindowCapture& a, const WindowCapture& b, ui::Color c) {
  const auto in_a = a.Extent(c);
  const auto in_b = b.Extent(c);
  if (!in_a || !in_b) return -1;
  const int width = std::max(in_a->width, in_b->width);
  const int height = std::max(in_a->height, in_b->height);
  int n = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int ax = in_a->left + x, ay = in_a->top + y;
      const int bx = in_b->left + x, by = in_b->top + y;
      // The larger extent sets the loops, so a point may lie outside the other capture and then
      // counts as not having the colour.
      const bool in_first = a.Inside(ax, ay) && a.At(ax, ay) == c;
      const bool in_second = b.Inside(bx, by) && b.At(bx, by) == c;
      n += in_first != in_second ? 1 : 0;
    }
  }
  return n;
}

std::optional<POINT> LetterPoint(HWND window) {
  const WindowCapture shot = WindowCapture::Printed(window);
  const auto ink = shot.Extent(ui::colors::kYellow);
  if (!ink) return std::nullopt;
  const int row = ink->top + ink->height / 2;
  // The middle may fall in a gap between letters, so the search walks right to the next yellow
  // pixel.
  for (int x = ink->left + ink->width / 2; x < ink->Right(); ++x) {
    if (shot.At(x, row) == ui::colors::kYellow) return POINT{x, row};
  }
  return std::nullopt;
}

}  // namespace program_test

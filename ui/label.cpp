/*
 * Draws text either wrapped by the canvas or line by line, and can size the box to the text. New
 * text, a new font or a change of auto-size goes through FitToText, which measures the same split
 * lines that Paint draws one by one.
 */
#include "ui/label.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/form.h"

namespace ui {

Label::Label(Form& owner, std::string name, Rect bounds, std::string text)
    : Control(owner, std::move(name), bounds), text_(std::move(text)) {}

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  FitToText();
  Invalidate();
}

void Label::SetFont(const Font& font) {
  font_ = font;
  FitToText();
  Invalidate();
}

void Label::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  FitToText();
}

void Label::FitToText() {
  if (!auto_size_ || word_wrap) return;
  Backend& backend = owner().app().backend();
  const std::vector<std::string> lines = SplitLabelLines(text_);
  const int line_height = backend.MeasureText("Ag", font_).height;
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, backend.MeasureText(line, font_).width);
  const int height = line_height * static_cast<int>(std::max<size_t>(lines.size(), 1));
  Rect r = bounds();
  // Must come before the width changes, since Right() depends on it: left 10 and width 100 with a
  // new width of 40 give left 70, and the right edge stays at 110.
  if (alignment == TextAlign::kRight) r.left = r.Right() - width;
  r.width = width;
  r.height = height;
  SetBounds(r);
}

void Label::Paint(Canvas& canvas) const {
  const Rect box = bounds();
  if (!transparent) canvas.FillRect(box, background);
  if (word_wrap) {
    canvas.DrawWrappedText(text_, box, font_, text_color, alignment);
    return;
  }
  const int line_height = owner().app().backend().MeasureText("Ag", font_).height;
  int top = box.top;
  for (const std::string& line : SplitLabelLines(text_)) {
    // Only lines that start below the box are skipped; one that starts inside is still drawn.
    if (top >= box.Bottom()) break;
    canvas.DrawTextLine(line, {box.left, top, box.width, line_height}, box, font_, text_color,
                        alignment);
    top += line_height;
  }
}

std::vector<std::string> SplitLabelLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      // CR LF counts as one break: "a\r\nb" gives two lines, not three.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current.push_back(c);
    }
  }
  // Pushed even when empty, so empty text gives one line.
  lines.push_back(std::move(current));
  return lines;
}

}  // namespace ui

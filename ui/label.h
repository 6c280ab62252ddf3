#pragma once
// A text label. Lines break at CR, LF or CR LF and are cut at the edges;
// "&" is drawn as it stands (subtitles and file names are shown verbatim).
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/control.h"
#include "ui/font.h"

namespace ui {

class Label : public Control {
 public:
  Label(Form& owner, std::string name, Rect bounds, std::string text = {});

  const std::string& text() const { return text_; }
  void SetText(std::string text);

  const Font& font() const { return font_; }
  void SetFont(const Font& font);

  Color text_color = colors::kBlack;
  Color background = colors::kButtonFace;
  bool transparent = false;
  TextAlign alignment = TextAlign::kLeft;
  bool word_wrap = false;

  // Sized to the text whenever it changes, keeping the left edge (the right
  // edge when right-aligned).
  bool auto_size() const { return auto_size_; }
  void SetAutoSize(bool auto_size);

  void Paint(Canvas& canvas) const override;

 private:
  void FitToText();

  std::string text_;
  Font font_;
  bool auto_size_ = false;
};

// Splits label text into the lines it shows.
std::vector<std::string> SplitLabelLines(const std::string& text);

}  // namespace ui

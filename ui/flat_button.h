#pragma once
// A button drawn by its form: a caption centred in its box. A flat one shows
// only its caption (it sits on a picture); otherwise it is drawn as a raised
// push button. Clicks arrive through OnClick like on any control.
#include <string>

#include "ui/control.h"
#include "ui/font.h"
#include "ui/geometry.h"

namespace ui {

class FlatButton : public Control {
 public:
  FlatButton(Form& owner, std::string name, Rect bounds, std::string caption = {});

  const std::string& caption() const { return caption_; }
  void SetCaption(std::string caption);

  const Font& font() const { return font_; }
  void SetFont(const Font& font);

  Color text_color = colors::kBlack;
  bool flat = true;

  void Paint(Canvas& canvas) const override;

 private:
  std::string caption_;
  Font font_;
};

}  // namespace ui

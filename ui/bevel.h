#pragma once
// A box frame, raised or lowered.
#include "ui/control.h"

namespace ui {

class Bevel : public Control {
 public:
  enum class Style { kRaised, kLowered };
  Bevel(Form& owner, std::string name, Rect bounds, Style style)
      : Control(owner, std::move(name), bounds), style_(style) {}
  Style style() const { return style_; }
  void Paint(Canvas& canvas) const override;

 private:
  Style style_;
};

}  // namespace ui

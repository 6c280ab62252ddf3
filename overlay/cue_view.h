#pragma once
// The cue drawn in any style but the classic one: the box, the shadow, then
// each line's stroked outline and its letters, as overlay/cue_layout.h
// placed them on the strip.
#include "overlay/cue_layout.h"
#include "overlay/cue_style.h"
#include "ui/control.h"

namespace telvora {

class CueView : public ui::Control {
 public:
  CueView(ui::Form& owner, std::string name, ui::Rect bounds, ui::Color key);

  void SetCue(const CueStyle& style, CueLayout layout);
  const CueLayout& layout() const { return layout_; }

  void Paint(ui::Canvas& canvas) const override;

 private:
  ui::Color key_;
  CueStyle style_;
  CueLayout layout_;
};

}  // namespace telvora

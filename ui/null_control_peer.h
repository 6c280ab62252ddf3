#pragma once
#include "ui/backend.h"

namespace ui {

// A windowed control with no native window behind it: it keeps its state in
// the component and draws nothing (headless runs; a platform refusal).
class NullControlPeer : public ControlPeer {
 public:
  void SetBounds(Rect) override {}
  void SetVisible(bool) override {}
  void SetEnabled(bool) override {}
  void SetRange(int, int) override {}
  void SetPosition(int) override {}
};

}  // namespace ui

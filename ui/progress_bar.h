#pragma once
// The system's progress bar, a native child window. The position is clamped
// to min .. max. It starts disabled; while disabled it takes no mouse input.
#include <memory>

#include "ui/backend.h"
#include "ui/control.h"

namespace ui {

class ProgressBar : public Control {
 public:
  ProgressBar(Form& owner, std::string name, Rect bounds, int max = 100);
  ~ProgressBar() override;
  bool windowed() const override { return true; }

  int min() const { return min_; }
  int max() const { return max_; }
  void SetMax(int max);
  int position() const { return position_; }
  void SetPosition(int position);

  void SetBounds(Rect bounds) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;

 private:
  std::unique_ptr<ControlPeer> peer_;
  int min_ = 0;
  int max_;
  int position_ = 0;
};

}  // namespace ui

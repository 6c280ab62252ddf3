#pragma once
// The seek bar as a QProgressBar inside its form's widget; its mouse goes to
// the form's routing with the bar as the target, in form coordinates.
#include <QProgressBar>

#include <memory>

#include "ui/backend.h"
#include "ui/control.h"

namespace ui::qt {

class ProgressWidget;

class QtProgressPeer : public ControlPeer {
 public:
  QtProgressPeer(QWidget& form_widget, Control& control);
  ~QtProgressPeer() override;

  void SetBounds(Rect client_rect) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetRange(int min, int max) override;
  void SetPosition(int position) override;

  QProgressBar& bar() const;

 private:
  // A child of the form's widget; the controls (and their peers) go before
  // their form, so the bar never outlives its parent nor the other way.
  std::unique_ptr<ProgressWidget> bar_;
};

}  // namespace ui::qt

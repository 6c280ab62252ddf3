/*
 * Shows a control as a progress bar and hands the bar's mouse events to the form that owns the
 * control. The peer passes bounds, state, range and position straight to the bar. In the other
 * direction, the mouse handlers share one routing step that picks the button, converts the
 * position and dispatches with the control as target.
 */
#include "ui/qt/progress_peer.h"

#include <QMouseEvent>

#include <optional>

#include "ui/form.h"
#include "ui/qt/qt_convert.h"

namespace ui::qt {

class ProgressWidget : public QProgressBar {
 public:
  ProgressWidget(QWidget& parent, Control& control) : QProgressBar(&parent), control_(control) {
    setTextVisible(false);
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override { Route(*e, MouseEventKind::kDown); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Route(*e, MouseEventKind::kDoubleDown); }
  void mouseMoveEvent(QMouseEvent* e) override { Route(*e, MouseEventKind::kMove); }
  void mouseReleaseEvent(QMouseEvent* e) override { Route(*e, MouseEventKind::kUp); }

 private:
  void Route(QMouseEvent& e, MouseEventKind kind) {
    MouseButton button = MouseButton::kLeft;
    // Qt gives a move no button of its own, so the checks below would discard it; moves carry
    // kLeft as a filler.
    if (kind != MouseEventKind::kMove) {
      if (e.button() == Qt::RightButton) {
        button = MouseButton::kRight;
      } else if (e.button() == Qt::MiddleButton) {
        button = MouseButton::kMiddle;
      } else if (e.button() != Qt::LeftButton) {
        return;
      }
    }
    // The press keeps the mouse with the bar until the release, so a drag
    // goes on past its edges.
    const QPoint p = mapToParent(e.position().toPoint());
    // With the bar at (10, 200), a press at (5, 3) in it is sent as (15, 203).
    control_.owner().DispatchMouse({kind, button, {p.x(), p.y()}}, &control_);
  }

  Control& control_;
};

QtProgressPeer::QtProgressPeer(QWidget& form_widget, Control& control)
    : bar_(std::make_unique<ProgressWidget>(form_widget, control)) {
  bar_->setGeometry(ToQRect(control.bounds()));
  // Hidden explicitly, so that showing the form does not show the bar too before SetVisible asks
  // for it.
  bar_->hide();
}

// Defined here because unique_ptr needs the complete ProgressWidget to delete it, and the header
// only declares it.
QtProgressPeer::~QtProgressPeer() = default;

QProgressBar& QtProgressPeer::bar() const { return *bar_; }

void QtProgressPeer::SetBounds(Rect client_rect) { bar_->setGeometry(ToQRect(client_rect)); }
void QtProgressPeer::SetVisible(bool visible) { bar_->setVisible(visible); }
void QtProgressPeer::SetEnabled(bool enabled) { bar_->setEnabled(enabled); }
void QtProgressPeer::SetRange(int min, int max) { bar_->setRange(min, max); }
void QtProgressPeer::SetPosition(int position) { bar_->setValue(position); }

}  // namespace ui::qt

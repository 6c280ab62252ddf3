#include "ui/qt/form_peer.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <string>
#include <utility>

#include "ui/application.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/banded_paint.h"
#include "ui/qt/key_mask.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/x11_compositor.h"

namespace ui::qt {

namespace {

// Window messages from here up reach the form (WM_USER on Windows).
constexpr uint32_t kFirstUserMessage = 0x0400;

std::optional<MouseButton> ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::kLeft;
    case Qt::RightButton:
      return MouseButton::kRight;
    case Qt::MiddleButton:
      return MouseButton::kMiddle;
    default:
      return std::nullopt;
  }
}

Point PointOf(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  return {p.x(), p.y()};
}

// A region X accepts as a shape but that covers no pixel of the window: Qt
// takes an empty region as "no mask", which would make the window whole.
QRegion NothingShown() { return QRegion(-1, -1, 1, 1); }

}  // namespace

class FormWidget : public QWidget {
 public:
  // `translucent`: a window with an alpha channel (its visual is chosen
  // once, when the window is made).
  FormWidget(QtFormPeer& peer, bool translucent) : peer_(peer) {
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMouseTracking(true);
    // The form paints everything from its buffer; nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  // Replaced by another widget: nothing more reaches the form from this one.
  void Detach() { detached_ = true; }

 protected:
  bool event(QEvent* e) override {
    if (detached_) return e->type() == QEvent::DeferredDelete ? QWidget::event(e) : false;
    if (e->type() == QEvent::WindowActivate) peer_.form().Activated();
    // A dialog opened from a press (Open) or a modal form of ours takes the
    // rest of the press: the release never comes here, so the press must
    // not stay with the control it began on.
    const bool blocked = e->type() == QEvent::WindowBlocked ||
                         (e->type() == QEvent::EnabledChange && !isEnabled());
    if (blocked) {
      dragging_ = false;
      peer_.form().CaptureLost();
    }
    return QWidget::event(e);
  }
  void paintEvent(QPaintEvent* e) override { peer_.PaintFromBuffer(*this, e->region()); }
  void resizeEvent(QResizeEvent*) override {
    peer_.BuffersResized();
    peer_.TakeBoundsFromWindow();
  }
  void moveEvent(QMoveEvent*) override { peer_.TakeBoundsFromWindow(); }
  void closeEvent(QCloseEvent* e) override {
    // The form decides: the program's own close path, never Qt's.
    e->ignore();
    Form& form = peer_.form();
    form.app().Dispatch([&form] { form.Close(); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    Form& form = peer_.form();
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && form.OnDefaultKey) {
      form.app().Dispatch(form.OnDefaultKey);
      return;
    }
    QWidget::keyPressEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override { Mouse(*e, MouseEventKind::kDown); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(*e, MouseEventKind::kDoubleDown); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (dragging_) {
      const QPoint moved = e->globalPosition().toPoint() - drag_start_;
      move(window_start_ + moved);
      return;
    }
    peer_.form().DispatchMouse({MouseEventKind::kMove, MouseButton::kLeft, PointOf(*e)});
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (dragging_ && e->button() == Qt::LeftButton) {
      dragging_ = false;
      return;
    }
    Mouse(*e, MouseEventKind::kUp);
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    std::vector<std::string> paths;
    for (const QUrl& url : e->mimeData()->urls()) {
      if (url.isLocalFile()) paths.push_back(FromQString(url.toLocalFile()));
    }
    e->acceptProposedAction();
    peer_.form().FilesDropped(paths, (e->modifiers() & Qt::ShiftModifier) != 0);
  }

 private:
  void Mouse(QMouseEvent& e, MouseEventKind kind) {
    const std::optional<MouseButton> button = ButtonOf(e.button());
    if (!button) return;
    Form& form = peer_.form();
    // The form's caption area (the panel's red strip) drags the window and
    // sends the form no mouse of its own.
    if (*button == MouseButton::kLeft && kind != MouseEventKind::kUp && form.OnHitTest &&
        form.HitTest(PointOf(e)) == HitResult::kCaption) {
      dragging_ = true;
      drag_start_ = e.globalPosition().toPoint();
      window_start_ = pos();
      return;
    }
    form.DispatchMouse({kind, *button, PointOf(e)});
    // The menu opens once the release is the form's, as on Windows: a
    // press on the overlay's letters starts a drag that the release ends.
    if (kind == MouseEventKind::kUp && *button == MouseButton::kRight) {
      form.ContextMenuRequested(PointOf(e));
    }
  }

  QtFormPeer& peer_;
  bool detached_ = false;
  bool dragging_ = false;
  QPoint drag_start_;
  QPoint window_start_;
};

QtFormPeer::QtFormPeer(QtBackend& backend, Form& form)
    : backend_(backend), form_(form), widget_(std::make_unique<FormWidget>(*this, false)) {
  widget_->setObjectName(ToQString("T" + form.name()));
  widget_->setWindowTitle(ToQString(form.caption()));
  widget_->setGeometry(ToQRect(form.bounds()));
  backend_.Register(*this);
}

QtFormPeer::~QtFormPeer() {
  backend_.Unregister(*this);
  if (modal_loop_ != nullptr) modal_loop_->quit();
  widget_.reset();
}

QWidget& QtFormPeer::widget() const { return *widget_; }

void QtFormPeer::SetBounds(Rect screen_rect) {
  if (taking_bounds_) return;
  widget_->setGeometry(ToQRect(screen_rect));
}

void QtFormPeer::SetVisible(bool visible) {
  if (!visible) {
    widget_->hide();
    return;
  }
  const bool was_visible = widget_->isVisible();
  FlushDirty();
  widget_->show();
  if (takes_focus()) {
    widget_->raise();
    widget_->activateWindow();
  } else if (!was_visible) {
    // Shown without the focus, it never hears of an activation; the form
    // still wants the one the showing of a window brings.
    QTimer::singleShot(0, widget_.get(), [this] {
      if (widget_->isVisible()) form_.Activated();
    });
  }
}

void QtFormPeer::SetCaption(const std::string& caption) {
  widget_->setWindowTitle(ToQString(caption));
}

void QtFormPeer::ApplyWindowFlags() {
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
  if (topmost_) flags |= Qt::WindowStaysOnTopHint;
  // A keyed form lies over another program's picture: it stays out of the
  // task bar and never takes the focus from that program.
  // On top, it also bypasses the window manager: no layer of the manager's
  // (a full-screen player's lies above all others) may hold it down, and
  // the stacking guard keeps it on top instead.
  if (key_) flags |= Qt::Tool | Qt::WindowDoesNotAcceptFocus;
  if (key_ && topmost_) flags |= Qt::BypassWindowManagerHint;
  // With an alpha channel nothing is cut out: the mouse passes it all (an
  // empty input shape).
  if (translucent_) flags |= Qt::WindowTransparentForInput;
  // Compared with what was asked last: Qt adds hints of its own to the
  // flags it reports, and every change makes the window anew.
  if (flags == flags_) return;
  flags_ = flags;
  const bool was_visible = widget_->isVisible();
  widget_->setAttribute(Qt::WA_ShowWithoutActivating, key_.has_value());
  widget_->setAttribute(Qt::WA_X11DoNotAcceptFocus, key_.has_value());
  // New flags hide the window; it comes back where it was.
  widget_->setWindowFlags(flags);
  widget_->setGeometry(ToQRect(form_.bounds()));
  ApplyMask();
  if (was_visible) widget_->show();
}

void QtFormPeer::SetTopmost(bool topmost) {
  topmost_ = topmost;
  ApplyWindowFlags();
  if (topmost && widget_->isVisible()) widget_->raise();
}

void QtFormPeer::SetColorKey(std::optional<Color> key) {
  key_ = key;
  ApplyWindowFlags();
  Invalidate({0, 0, widget_->width(), widget_->height()});
}

void QtFormPeer::SetPerPixelAlpha(bool per_pixel_alpha) {
  per_pixel_alpha_ = per_pixel_alpha;
  // Without a compositor an alpha channel shows as black: the keyed shape
  // stays, the box opaque.
  const bool translucent = per_pixel_alpha && CompositorRuns();
  if (translucent == translucent_) return;
  translucent_ = translucent;
  // A window's visual cannot change: a new widget takes the old one's
  // place (which goes once its events are done: this may run inside one).
  const bool was_visible = widget_->isVisible();
  const bool accepts_drops = widget_->acceptDrops();
  std::unique_ptr<FormWidget> old =
      std::exchange(widget_, std::make_unique<FormWidget>(*this, translucent));
  old->Detach();
  old->hide();
  old.release()->deleteLater();
  widget_->setObjectName(ToQString("T" + form_.name()));
  widget_->setWindowTitle(ToQString(form_.caption()));
  widget_->setAcceptDrops(accepts_drops);
  flags_ = Qt::Window | Qt::FramelessWindowHint;
  buffer_ = QImage();
  applied_mask_ = QRegion();
  ApplyWindowFlags();
  widget_->setGeometry(ToQRect(form_.bounds()));
  ApplyMask();
  Render(QRegion(0, 0, widget_->width(), widget_->height()));
  if (was_visible) {
    widget_->show();
    if (topmost_) widget_->raise();
  }
}

void QtFormPeer::SetRegion(const std::optional<std::vector<Rect>>& rects) {
  region_ = rects;
  ApplyMask();
}

void QtFormPeer::Invalidate(Rect client_rect) {
  dirty_ += ToQRect(client_rect);
  if (flush_posted_) return;
  flush_posted_ = true;
  QTimer::singleShot(0, widget_.get(), [this] { FlushDirty(); });
}

void QtFormPeer::UpdateNow(Rect client_rect) {
  Invalidate(client_rect);
  FlushDirty();
  widget_->repaint(ToQRect(client_rect));
}

void QtFormPeer::FlushDirty() {
  flush_posted_ = false;
  if (dirty_.isEmpty()) return;
  const QRegion area = dirty_;
  dirty_ = QRegion();
  Render(area);
  widget_->update(area);
}

void QtFormPeer::BuffersResized() {
  if (buffer_.size() == widget_->size()) return;
  buffer_ = QImage();
  Invalidate({0, 0, widget_->width(), widget_->height()});
}

void QtFormPeer::Render(const QRegion& area) {
  if (widget_->width() <= 0 || widget_->height() <= 0) return;
  QRegion to_draw = area;
  if (buffer_.size() != widget_->size()) {
    buffer_ = QImage(widget_->size(),
                     translucent_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    to_draw = QRegion(buffer_.rect());
  }
  // Blended by the compositor, the letters' edges may be smoothed.
  const bool smoothed = !key_ || translucent_;
  {
    QPainter painter(&buffer_);
    painter.setClipRegion(to_draw);
    painter.setRenderHint(QPainter::TextAntialiasing, smoothed);
    QtCanvas canvas(painter, smoothed, translucent_ ? key_ : std::nullopt);
    form_.Paint(canvas);
  }
  if (key_ && !translucent_) ApplyMask();
}

void QtFormPeer::ApplyMask() {
  QRegion mask;
  bool masked = false;
  if (key_ && !translucent_ && !buffer_.isNull()) {
    // Every pixel not of the key colour: the letters and their outline.
    const std::vector<Rect> runs =
        RunsNotOfColor(reinterpret_cast<const uint32_t*>(buffer_.constBits()), buffer_.width(),
                       buffer_.height(), static_cast<int>(buffer_.bytesPerLine() / 4), *key_);
    std::vector<QRect> rects;
    rects.reserve(runs.size());
    for (const Rect& r : runs) rects.push_back(ToQRect(r));
    mask.setRects(rects.data(), static_cast<int>(rects.size()));
    masked = true;
  }
  if (region_) {
    QRegion outline;
    for (const Rect& r : *region_) outline += ToQRect(r);
    mask = masked ? mask.intersected(outline) : outline;
    masked = true;
  }
  if (!masked) {
    if (!applied_mask_.isEmpty()) widget_->clearMask();
    applied_mask_ = QRegion();
    return;
  }
  if (mask.isEmpty()) mask = NothingShown();
  if (mask == applied_mask_) return;
  applied_mask_ = mask;
  widget_->setMask(mask);
}

void QtFormPeer::PaintFromBuffer(QWidget& target, const QRegion& area) {
  if (buffer_.size() != target.size()) Render(QRegion(target.rect()));
  QPainter painter(&target);
  painter.setClipRegion(area);
  // At a fractional scale (125 %, 150 %) the buffer is stretched by uneven
  // steps: filtered, so the skin does not come out jagged. Whole factors
  // stay pixel for pixel, and a colour-keyed form is never mixed with its
  // key.
  const qreal ratio = target.devicePixelRatioF();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, !key_ && ratio != std::floor(ratio));
  // The alpha as drawn, not blended over what the window held.
  if (translucent_) painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (ratio != std::floor(ratio)) {
    // Stretched and filtered: in one piece, so no band's edge is filtered
    // on its own.
    painter.drawImage(0, 0, buffer_);
    return;
  }
  for (const QRect& r : area.intersected(buffer_.rect())) {
    DrawImageInBands(painter, r.topLeft(), buffer_, r);
  }
}

void QtFormPeer::TakeBoundsFromWindow() {
  // Moved by the window manager or by a drag: the form must know.
  if (form_.peer() != this) return;
  const QRect g = widget_->geometry();
  const Rect now{g.x(), g.y(), g.width(), g.height()};
  if (now == form_.bounds()) return;
  taking_bounds_ = true;
  form_.SetBounds(now);
  taking_bounds_ = false;
}

void QtFormPeer::RunModal() {
  modal_done_ = false;
  {
    QtBackend::OtherFormsDisabled others(backend_, widget_.get());
    QtBackend::ModalWindow modal(backend_, *widget_);
    widget_->raise();
    widget_->activateWindow();
    QEventLoop loop;
    modal_loop_ = &loop;
    if (!modal_done_ && !form_.app().terminated()) backend_.RunNested(loop);
    modal_loop_ = nullptr;
  }
  modal_done_ = false;
}

void QtFormPeer::ModalDone() {
  modal_done_ = true;
  if (modal_loop_ != nullptr) modal_loop_->quit();
}

void QtFormPeer::SetMouseCapture(bool) {
  // A press keeps the mouse with the widget until the release (Qt's own
  // implicit grab), which is all the forms ask for.
}

void QtFormPeer::SetAcceptsFileDrops(bool accepts) { widget_->setAcceptDrops(accepts); }

void QtFormPeer::BringToFront() {
  if (!widget_->isVisible()) return;
  // Under a window manager, a request to it (the user's own click is the
  // reason, so it lets the window take the focus from the player).
  widget_->raise();
  widget_->activateWindow();
}

void QtFormPeer::PostWindowMessage(uint32_t message, uint64_t wparam, int64_t lparam) {
  QTimer::singleShot(0, widget_.get(), [this, message, wparam, lparam] {
    if (message < kFirstUserMessage || !form_.OnWindowMessage) return;
    form_.app().Dispatch([&] { form_.OnWindowMessage(message, wparam, lparam); });
  });
}

}  // namespace ui::qt

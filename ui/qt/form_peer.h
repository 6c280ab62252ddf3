#pragma once
// A form as a frameless top-level QWidget. The form is drawn into a back
// buffer outside Qt's paint events, so that a colour-keyed form can take
// its shape from what it drew: the window's mask is every pixel not of the
// key colour (the X shape extension on X11), which makes the space between
// the letters see-through and lets the mouse pass there with no compositor.
#include <QEventLoop>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "ui/backend.h"
#include "ui/form.h"

namespace ui::qt {

class QtBackend;
class FormWidget;

class QtFormPeer : public FormPeer {
 public:
  QtFormPeer(QtBackend& backend, Form& form);
  ~QtFormPeer() override;

  void SetBounds(Rect screen_rect) override;
  void SetVisible(bool visible) override;
  void SetCaption(const std::string& caption) override;
  void SetTopmost(bool topmost) override;
  void SetColorKey(std::optional<Color> key) override;
  void SetPerPixelAlpha(bool per_pixel_alpha) override;
  void SetRegion(const std::optional<std::vector<Rect>>& rects) override;
  void Invalidate(Rect client_rect) override;
  void UpdateNow(Rect client_rect) override;
  void RunModal() override;
  void ModalDone() override;
  void SetMouseCapture(bool captured) override;
  void SetAcceptsFileDrops(bool accepts) override;
  void BringToFront() override;

  Form& form() const { return form_; }
  QWidget& widget() const;
  // The mask last given to the window (empty: none, the whole window).
  const QRegion& applied_mask() const { return applied_mask_; }
  // A message to the form's window, as another program would post it.
  void PostWindowMessage(uint32_t message, uint64_t wparam, int64_t lparam);
  // Whether a form of this kind ever takes the keyboard focus.
  bool takes_focus() const { return !key_; }
  bool stays_on_top() const { return topmost_; }
  // Whether the window has an alpha channel now (asked for, and a
  // compositor blends it); the form's picture as last drawn.
  bool translucent() const { return translucent_; }
  const QImage& buffer() const { return buffer_; }

  // --- Called by the widget.
  void PaintFromBuffer(QWidget& target, const QRegion& area);
  void BuffersResized();
  void TakeBoundsFromWindow();

 private:
  void Render(const QRegion& area);
  void FlushDirty();
  void ApplyMask();
  void ApplyWindowFlags();

  QtBackend& backend_;
  Form& form_;
  std::unique_ptr<FormWidget> widget_;
  QImage buffer_;
  QRegion dirty_;
  bool flush_posted_ = false;
  std::optional<Color> key_;
  std::optional<std::vector<Rect>> region_;
  QRegion applied_mask_;
  bool topmost_ = false;
  bool per_pixel_alpha_ = false;
  bool translucent_ = false;
  Qt::WindowFlags flags_ = Qt::Window | Qt::FramelessWindowHint;
  bool taking_bounds_ = false;
  bool modal_done_ = false;
  QEventLoop* modal_loop_ = nullptr;
};

}  // namespace ui::qt

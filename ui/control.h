#pragma once
// Base of every component placed on a form. Controls register with their
// form on construction, in z-order: the one constructed last is on top.
#include <functional>
#include <string>

#include "ui/geometry.h"

namespace ui {

class Canvas;
class Form;

struct MouseHandlers {
  std::function<void(MouseButton, Point)> OnMouseDown;
  std::function<void(Point)> OnMouseMove;
  std::function<void(MouseButton, Point)> OnMouseUp;
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
};

class Control : public MouseHandlers {
 public:
  Control(Form& owner, std::string name, Rect bounds);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& owner() const { return owner_; }
  const std::string& name() const { return name_; }

  Rect bounds() const { return bounds_; }
  virtual void SetBounds(Rect bounds);
  void SetLeft(int left) { SetBounds({left, bounds_.top, bounds_.width, bounds_.height}); }
  void SetTop(int top) { SetBounds({bounds_.left, top, bounds_.width, bounds_.height}); }
  void SetWidth(int width) { SetBounds({bounds_.left, bounds_.top, width, bounds_.height}); }
  void SetHeight(int height) { SetBounds({bounds_.left, bounds_.top, bounds_.width, height}); }

  bool visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  bool enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  // Paints the control at once (the form's invalid part under it included).
  void Repaint();
  void Invalidate();

  // Graphic controls are drawn by their form; windowed ones (the seek bar)
  // are native children that draw themselves.
  virtual bool windowed() const { return false; }
  // Controls that only hold state are never drawn and never take the mouse.
  virtual bool holds_state_only() const { return false; }
  virtual void Paint(Canvas&) const {}

 protected:
  Form& owner_;

 private:
  std::string name_;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
};

}  // namespace ui

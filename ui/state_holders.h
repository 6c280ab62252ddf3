#pragma once
// Controls that are never shown and only hold state: command buttons, text
// fields and the track bar. They never take the keyboard focus, so keys
// typed into the program can never change them unseen.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/control.h"

namespace ui {

// A hidden push button: an enabled flag and a click action. Click() runs the
// action whatever the flag says; callers that must respect it check first.
class CommandButton : public Control {
 public:
  CommandButton(Form& owner, std::string name, Rect bounds, std::string caption = {},
                bool enabled = true);
  bool holds_state_only() const override { return true; }

  std::string caption;
  std::function<void()> OnClickAction;
  void Click();
};

// A one-line text field; OnChange runs whenever the text really changes.
class TextField : public Control {
 public:
  TextField(Form& owner, std::string name, Rect bounds, std::string text = {});
  bool holds_state_only() const override { return true; }

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  std::function<void()> OnChange;

 private:
  std::string text_;
};

// A track bar: the position is clamped to min .. max, and OnChange runs only
// when the position really changes.
class TrackBar : public Control {
 public:
  TrackBar(Form& owner, std::string name, Rect bounds, int min, int max, int position = 0);
  bool holds_state_only() const override { return true; }

  int min() const { return min_; }
  int max() const { return max_; }
  int position() const { return position_; }
  void SetPosition(int position);
  std::function<void()> OnChange;

 private:
  int min_;
  int max_;
  int position_;
};

}  // namespace ui

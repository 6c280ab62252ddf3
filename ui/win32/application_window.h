#pragma once
// The application's own window: owner of every form, so the program has one
// taskbar button however many forms are open, and that button shows the
// application title. It is shown while any form is visible (an owned window
// gets no button, and a hidden owner none either) but has no size and sits
// off the screen, so the button is all there is to see of it.
#include <windows.h>

#include <functional>
#include <string>

#include "ui/win32/message_window.h"
#include "ui/win32/scoped_handles.h"

namespace ui {
class Application;
}

namespace ui::win32 {

class ApplicationWindow : private MessageTarget {
 public:
  // `displays_changed` runs on every change of the monitors or the work
  // area (this window hears of them even while no form exists).
  explicit ApplicationWindow(std::function<void()> displays_changed);
  ~ApplicationWindow() override;
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  HWND hwnd() const { return window_.get(); }
  void Attach(Application& app) { app_ = &app; }
  // Caption from the title; shown while any form is visible.
  void Sync();

 private:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l) override;

  Application* app_ = nullptr;
  std::function<void()> displays_changed_;
  std::string caption_;
  ScopedWindow window_;
  // A hidden window of its own, kept between it and the forms. Wine cannot
  // take a form out of the topmost band while the next window below it is
  // its owner; with this one in between it can.
  ScopedWindow z_anchor_;
};

}  // namespace ui::win32

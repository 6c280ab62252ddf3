#pragma once
// The whole program on the Qt backend inside the test process, started as
// Run starts it (the main form shown, the splash closed as a user closes
// it), with the test's own loop turning Qt's events.
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "follow/follow_choice.h"
#include "follow/player_source.h"

#include "overlay/form2.h"
#include "panel/form1.h"
#include "playback/playback.h"
#include "shell/program.h"
#include "shell/splas.h"
#include "tests/support/control_named.h"
#include "ui/application.h"
#include "ui/qt/qt_backend.h"

namespace qt_test {

class QtProgram {
 public:
  explicit QtProgram(std::optional<std::string> script_to_open = std::nullopt,
                     std::vector<std::unique_ptr<follow::PlayerSource>> player_sources = {},
                     std::optional<follow::FollowChoice> follow_choice = std::nullopt);
  ~QtProgram();
  QtProgram(const QtProgram&) = delete;
  QtProgram& operator=(const QtProgram&) = delete;

  // Shows the overlay, closes the splash once it is up and waits for the
  // panel; false if the start-up did not get that far.
  bool Start();
  static QWidget* WidgetOf(const ui::Form& form);
  // The X window of a form.
  static unsigned long WindowOf(const ui::Form& form);
  static unsigned long WindowOf(const QWidget& widget);
  // A real click (through the X server) on the middle of a control.
  static bool ClickOn(const ui::Control& control);

 private:
  int argc_ = 1;
  char arg0_[8] = "telvora";
  char* argv_[2] = {arg0_, nullptr};

 public:
  ui::qt::QtBackend backend{argc_, argv_};
  ui::Application app{backend};
  telvora::Program program;
  telvora::TForm2& overlay;
  telvora::TForm1& panel;
  telvora::TSplas& splash;
  telvora::Playback& playback;

 private:
  QTimer splash_closer_;
  // Ends a run stuck in a loop the test does not own (a dialog).
  QTimer watchdog_;
};

}  // namespace qt_test

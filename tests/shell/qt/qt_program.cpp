#include "tests/shell/qt/qt_program.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

#include "resources/pictures.h"
#include "tests/shell/qt/x_probe.h"

namespace qt_test {

QtProgram::QtProgram(std::optional<std::string> script_to_open,
                     std::vector<std::unique_ptr<follow::PlayerSource>> player_sources,
                     std::optional<follow::FollowChoice> follow_choice)
    : program(app, telvora::Picture(telvora::PictureId::kSplash), std::move(script_to_open),
              std::move(player_sources), std::move(follow_choice)),
      overlay(program.overlay()),
      panel(program.panel()),
      splash(program.splash()),
      playback(program.playback()) {
  // The splash runs its own loop; this timer turns in it.
  splash_closer_.setInterval(20);
  QObject::connect(&splash_closer_, &QTimer::timeout, [this] {
    if (splash.visible() && splash.modal()) {
      splash_closer_.stop();
      splash.Close();
    }
  });
  watchdog_.setSingleShot(true);
  QObject::connect(&watchdog_, &QTimer::timeout, [this] {
    ADD_FAILURE() << "the run hung; ended by the watchdog";
    app.Terminate();
  });
  watchdog_.start(60'000);
}

QtProgram::~QtProgram() = default;

bool QtProgram::Start() {
  splash_closer_.start();
  app.Dispatch([this] { overlay.Show(); });
  if (!PumpUntil([this] { return panel.visible() && !splash.visible(); })) return false;
  // Under a window manager the panel is mapped and given the focus a
  // moment later, which would take the focus from a window the test
  // focuses meanwhile.
  PumpUntil([this] { return WidgetOf(panel)->isActiveWindow(); }, 2000);
  return true;
}

QWidget* QtProgram::WidgetOf(const ui::Form& form) { return ui::qt::QtBackend::WidgetOf(form); }

unsigned long QtProgram::WindowOf(const ui::Form& form) {
  QWidget* widget = WidgetOf(form);
  return widget != nullptr ? WindowOf(*widget) : 0;
}

unsigned long QtProgram::WindowOf(const QWidget& widget) {
  // The window's handle, not the widget's id: Qt makes the X window anew
  // when the flags change (topmost) and the widget's id can lag behind.
  if (widget.windowHandle() == nullptr) return 0;
  return static_cast<unsigned long>(widget.windowHandle()->winId());
}

bool QtProgram::ClickOn(const ui::Control& control) {
  const ui::Rect form = control.owner().bounds();
  const ui::Rect area = control.bounds();
  return Xdotool("mousemove " + std::to_string(form.left + area.left + area.width / 2) + " " +
                 std::to_string(form.top + area.top + area.height / 2) + " click 1");
}

}  // namespace qt_test

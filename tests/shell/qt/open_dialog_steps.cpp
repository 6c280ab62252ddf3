/*
 * Drives the program's modal open dialog from timers, because the caller's PumpUntil is held up
 * while the dialog's own loop runs. Steps are queued first, the click on the panel then opens the
 * dialog, and the wait ends once the steps are done and no modal widget is left.
 */
#include "tests/shell/qt/open_dialog_steps.h"

#include <QApplication>
#include <QFileDialog>

#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"

namespace qt_test {

QFileDialog* ActiveOpenDialog() {
  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  if (dialog == nullptr || !dialog->isVisible() || !dialog->isActiveWindow()) return nullptr;
  return dialog;
}

DialogSteps::DialogSteps(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
  timer_.setInterval(50);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // One step at most per tick, so Qt handles the events a step caused before the next runs.
    if (done_ < steps_.size() && steps_[done_]()) ++done_;
    if (done_ == steps_.size()) timer_.stop();
  });
  timer_.start();
}

bool WithOpenDialog(QtProgram& run, std::vector<std::function<bool()>> steps) {
  // Holds the caller's steps back until the dialog can take keys; it counts towards finished()
  // too.
  steps.insert(steps.begin(), [] { return ActiveOpenDialog() != nullptr; });
  DialogSteps in_dialog(std::move(steps));
  if (!QtProgram::ClickOn(ControlNamed(run.panel, "Abrir"))) return false;
  // A step that never finishes: the dialog is cancelled so the test goes on.
  QTimer give_up;
  give_up.setSingleShot(true);
  QObject::connect(&give_up, &QTimer::timeout, [] {
    // Visibility and focus are not asked for here, so a dialog that never got the keyboard is
    // cancelled too.
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->reject();
    }
  });
  // Fires 5 s before the 20 s wait below runs out, leaving the dialog time to close.
  give_up.start(15000);
  return PumpUntil(
      [&] { return in_dialog.finished() && QApplication::activeModalWidget() == nullptr; }, 20000);
}

bool OpenThroughTheDialog(QtProgram& run, const std::string& path) {
  return WithOpenDialog(
      run, {[&] { return Xdotool("type --delay 15 '" + path + "'") && Xdotool("key Return"); }});
}

}  // namespace qt_test

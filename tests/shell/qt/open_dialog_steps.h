#pragma once
// The program's open dialog driven as a user drives it: Open clicked on the
// panel, then steps run inside the dialog's own loop (the test's loop is
// stopped under it until the dialog returns).
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QFileDialog;

namespace qt_test {

class QtProgram;

// The open dialog once it is up and has the keyboard, else nullptr.
QFileDialog* ActiveOpenDialog();

// Steps run one after another inside whatever loop is turning; each is
// called every 50 ms until it returns true.
class DialogSteps {
 public:
  explicit DialogSteps(std::vector<std::function<bool()>> steps);
  size_t done() const { return done_; }
  bool finished() const { return done_ == steps_.size(); }

 private:
  std::vector<std::function<bool()>> steps_;
  size_t done_ = 0;
  QTimer timer_;
};

// Clicks Open on the panel and runs `steps` once the dialog has the
// keyboard; true once they are all done and the dialog is gone (one still
// up after 15 s is cancelled).
bool WithOpenDialog(QtProgram& run, std::vector<std::function<bool()>> steps);

// Opens `path` as a user does: Open, the name typed, Enter.
bool OpenThroughTheDialog(QtProgram& run, const std::string& path);

}  // namespace qt_test

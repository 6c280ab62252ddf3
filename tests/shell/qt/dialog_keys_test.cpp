// Keys typed into the program's own open dialog belong to the dialog: the
// name typed and Enter open the script (Enter is also the Play hot key,
// and nothing plays until Play is clicked), the arrows leave the speed
// alone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/shell/qt/open_dialog_steps.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/script_file.h"
#include "tests/shell/qt/x_probe.h"
#include "ui/qt/raw_key_hook.h"

namespace qt_test {
namespace {

class DialogKeysTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(run.Start()); }

  QtProgram run;
};

TEST_F(DialogKeysTest, TypedNameAndEnterOpenTheScriptAndNothingPlaysUntilPlay) {
  const ScriptFile script("dialog evening.sub", kSlowScript);
  ASSERT_TRUE(OpenThroughTheDialog(run, script.path));
  PumpFor(300);
  EXPECT_EQ(run.panel.open_dialog().file_name, script.path) << "the file was opened";
  EXPECT_EQ(run.playback.flags().Table(), "1110000") << "opened, not playing";
  EXPECT_FALSE(run.playback.change_pending());
  // The press that opened the dialog is over: the next click is Play's.
  ASSERT_TRUE(QtProgram::ClickOn(ControlNamed(run.panel, "Play")));
  EXPECT_TRUE(PumpUntil([&] { return run.playback.change_pending(); }, 3000));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog again";
}

TEST_F(DialogKeysTest, ArrowsInTheDialogLeaveTheSpeedAlone) {
  const ScriptFile script("arrows.sub", kSlowScript);
  const int speed = run.playback.speed();
  int waited = 0;
  ASSERT_TRUE(WithOpenDialog(run, {[&] { return Xdotool("key Up Up Down Up"); },
                              [&] {
                                // The keys are read while the dialog is still up.
                                if (++waited < 6) return false;
                                if (QFileDialog* dialog = ActiveOpenDialog()) dialog->reject();
                                return true;
                              }}));
  PumpFor(300);
  EXPECT_EQ(run.playback.speed(), speed);
}

// A name that cannot be opened: the failure report, a message box with
// the program's title and the error icon, and Enter closes it; Open stays
// available.
TEST_F(DialogKeysTest, AFileThatCannotBeOpenedIsReportedAndEnterClosesTheReport) {
  const ScriptFile folder("present.sub", kSlowScript);
  const std::string missing = folder.folder + "/missing.sub";
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  ASSERT_TRUE(WithOpenDialog(
      run, {[&] { return Xdotool("type --delay 15 '" + missing + "'") && Xdotool("key Return"); },
            [&] {
              auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
              if (box == nullptr || !box->isActiveWindow()) return false;
              caption = box->windowTitle();
              text = box->text();
              icon = box->icon();
              return Xdotool("key Return");
            }}));
  EXPECT_EQ(caption.toStdString(), "Telvora");
  // The system's reason after the words every report of it has kept.
  EXPECT_EQ(text.toStdString(), "Cannot open file " + missing + ". No such file or directory.");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_TRUE(run.playback.flags().open);
  EXPECT_FALSE(run.playback.flags().play);
}

// Why a file cannot be read, in the system's words: a folder (refused even
// to root), and a file the user may not read (root reads it anyway).
TEST_F(DialogKeysTest, AFailedReadSaysWhy) {
  const ScriptFile script("locked.sub", kSlowScript);
  std::string why;
  EXPECT_FALSE(run.backend.ReadFileDenyWrite(script.folder, &why));
  EXPECT_EQ(why, "Is a directory");
  why.clear();
  EXPECT_FALSE(run.backend.ReadFileDenyWrite(script.folder + "/missing.sub", &why));
  EXPECT_EQ(why, "No such file or directory");
  // The text read, into a buffer not zero-filled first, says the same.
  why.clear();
  EXPECT_FALSE(run.backend.ReadTextDenyWrite(script.folder, &why));
  EXPECT_EQ(why, "Is a directory");
  why.clear();
  EXPECT_FALSE(run.backend.ReadTextDenyWrite(script.folder + "/missing.sub", &why));
  EXPECT_EQ(why, "No such file or directory");
  const std::optional<base::TextBuffer> text = run.backend.ReadTextDenyWrite(script.path);
  ASSERT_TRUE(text);
  EXPECT_EQ(std::string(text->view()), run.backend.ReadFileDenyWrite(script.path).value());
  ASSERT_EQ(chmod(script.path.c_str(), 0), 0);
  why.clear();
  const bool read = run.backend.ReadFileDenyWrite(script.path, &why).has_value();
  chmod(script.path.c_str(), 0600);
  if (geteuid() == 0) GTEST_SKIP() << "running as root: a file without read permission is read";
  EXPECT_FALSE(read);
  EXPECT_EQ(why, "Permission denied");
}

// The raw event and Qt's own key event for one press come over two
// connections, in either order: a press Qt already gave to a dialog that
// closed on it is still the dialog's.
TEST_F(DialogKeysTest, APressADialogHadIsNotAHotKeyOnceTheDialogHasClosed) {
  ui::qt::RawKeyHook hook(run.backend, [&](unsigned vk) { run.panel.hotkeys.KeyReported(vk); });
  constexpr unsigned long kUpKeysym = 0xFF52;
  constexpr unsigned long kPressTime = 4'000'000'123;
  {
    QDialog dialog;
    QLineEdit name(&dialog);
    dialog.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    press.setTimestamp(kPressTime);
    QApplication::sendEvent(&name, &press);
  }
  PumpFor(100);
  hook.Pressed(kUpKeysym, kPressTime);
  PumpFor(200);
  EXPECT_EQ(run.playback.speed(), 0) << "the dialog's press";
  hook.Pressed(kUpKeysym, kPressTime + 1);
  EXPECT_TRUE(PumpUntil([&] { return run.playback.speed() == 1; }, 2000)) << "a press of its own";
}

// The splash's buttons take no focus, so the form has the keyboard: Enter,
// pressed as a user presses it, closes it and the start-up goes on.
TEST(SplashKeysTest, EnterClosesTheSplash) {
  QtProgram run;
  bool pressed = false;
  int ticks_up = 0;
  // The splash runs a loop of its own; this timer turns in it.
  QTimer enter;
  enter.setInterval(50);
  QObject::connect(&enter, &QTimer::timeout, [&] {
    if (!run.splash.visible()) return;
    ++ticks_up;
    const QWidget* splash = QtProgram::WidgetOf(run.splash);
    if (!pressed && ((splash != nullptr && splash->isActiveWindow()) || ticks_up > 20)) {
      pressed = Xdotool("key Return");
      ticks_up = 0;
    } else if (pressed && ticks_up > 40) {
      ADD_FAILURE() << "Enter left the splash up";
      run.splash.Close();
    }
  });
  enter.start();
  run.app.Dispatch([&] { run.overlay.Show(); });
  EXPECT_TRUE(PumpUntil([&] { return run.panel.visible() && !run.splash.visible(); }, 10000));
  EXPECT_TRUE(pressed);
}

}  // namespace
}  // namespace qt_test

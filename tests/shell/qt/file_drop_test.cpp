// A script file dropped on the panel or the overlay opens as Open would,
// only while Open is enabled (not while playing).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/script_file.h"
#include "tests/shell/qt/x_probe.h"

namespace qt_test {
namespace {

// Drops `paths` on the middle of `form`'s window, as the desktop's file
// manager does at the end of a drag.
bool Drop(const ui::Form& form, const std::vector<std::string>& paths) {
  QWidget* widget = QtProgram::WidgetOf(form);
  if (widget == nullptr || !widget->acceptDrops()) return false;
  QMimeData mime;
  QList<QUrl> urls;
  for (const std::string& path : paths) {
    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
  }
  mime.setUrls(urls);
  const QPoint middle(widget->width() / 2, widget->height() / 2);
  QDragEnterEvent enter(middle, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(middle), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  return true;
}

TEST(FileDrop, OnThePanelOrTheOverlayOpensTheFirstFileWhileOpenIsEnabled) {
  const ScriptFile first("first.sub", kSlowScript);
  const ScriptFile second("second.sub", kSlowScript);
  QtProgram run;
  ASSERT_TRUE(run.Start());

  ASSERT_TRUE(Drop(run.panel, {first.path, second.path}));
  EXPECT_TRUE(PumpUntil(
      [&] { return ControlNamed<ui::Label>(run.panel, "archivo").text() == "first.sub"; }, 2000))
      << ControlNamed<ui::Label>(run.panel, "archivo").text();
  EXPECT_EQ(run.playback.flags().Table(), "1110000") << "opened, not playing";

  ASSERT_TRUE(Drop(run.overlay, {second.path}));
  EXPECT_TRUE(PumpUntil(
      [&] { return ControlNamed<ui::Label>(run.panel, "archivo").text() == "second.sub"; }, 2000));

  run.app.Dispatch([&] { run.playback.PressPlay(); });
  ASSERT_FALSE(run.playback.flags().open);
  ASSERT_TRUE(Drop(run.panel, {first.path}));
  PumpFor(200);
  EXPECT_EQ(ControlNamed<ui::Label>(run.panel, "archivo").text(), "second.sub")
      << "nothing changes while playing";
  EXPECT_TRUE(run.playback.change_pending());
}

}  // namespace
}  // namespace qt_test

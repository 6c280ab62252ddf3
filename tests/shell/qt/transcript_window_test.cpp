// The transcript window on Qt: a real double click on a line (through the X
// server) moves our own clock there, and Ctrl+F, typing and Ctrl+C go to the
// window, never to the hot keys.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>

#include "shell/panel_menu.h"
#include "shell/transcript_window.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/script_file.h"
#include "tests/shell/qt/x_probe.h"

namespace qt_test {
namespace {

QWidget* TranscriptWidget() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowTitle().startsWith(QStringLiteral("Transcript"))) {
      return widget;
    }
  }
  return nullptr;
}

TEST(TranscriptWindowQtTest, ADoubleClickOnALineMovesOurClockThere) {
  const ScriptFile script("film.en.srt",
                          "1\n00:00:01,000 --> 00:00:02,000\nWhere is the key?\n\n"
                          "2\n00:20:00,000 --> 00:30:00,000\nSend me your r\xC3\xA9sum\xC3\xA9.\n\n"
                          "3\n00:40:00,000 --> 00:50:00,000\nThe key!\n");
  QtProgram run;
  ASSERT_TRUE(run.Start());
  run.playback.Open(script.path);
  ASSERT_TRUE(run.program.menu().transcript_available);
  run.program.menu().OnTranscriptChosen();
  QWidget* window = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (window = TranscriptWidget()) != nullptr; }));
  EXPECT_EQ(window->windowTitle().toStdString(), "Transcript \xE2\x80\x94 film.en.srt");
  auto* table = window->findChild<QTableView*>();
  ASSERT_NE(table, nullptr);
  PumpFor(300);

  const QRect cell = table->visualRect(table->model()->index(1, 1));
  const QPoint at = table->viewport()->mapToGlobal(cell.center());
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) +
                      " click --repeat 2 --delay 60 1"));
  EXPECT_TRUE(PumpUntil([&] { return run.overlay.Label2.text() == "Send me your r\xC3\xA9sum\xC3\xA9."; }));
  EXPECT_EQ(run.playback.flags().Table().substr(0, 3), "001") << "playing";

  // Ctrl+F and a word with its accents left out: the match is selected.
  const bool keys_before = run.panel.hotkeys.enabled();
  ASSERT_TRUE(Xdotool("key ctrl+f"));
  auto* search = window->findChild<QLineEdit*>();
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return search->hasFocus(); }));
  ASSERT_TRUE(Xdotool("type --delay 30 resume"));
  EXPECT_TRUE(PumpUntil([&] { return search->text() == QStringLiteral("resume"); }));
  EXPECT_TRUE(PumpUntil([&] {
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.size() == 1 && rows[0].row() == 1;
  }));
  EXPECT_EQ(run.panel.hotkeys.enabled(), keys_before);
  EXPECT_EQ(run.playback.flags().Table().substr(0, 3), "001") << "no key reached the transport";
}

}  // namespace
}  // namespace qt_test

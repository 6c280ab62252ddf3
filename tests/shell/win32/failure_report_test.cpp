// Failures reach the user as one message box, the program carries on after
// it, and timers tick on while a modal window of the program is up.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "tests/support/win32/message_pump.h"
#include "tests/shell/win32/program_run.h"
#include "tests/shell/win32/timed_steps.h"
#include "tests/shell/win32/window_probe.h"
#include "base/failure.h"
#include "ui/timer.h"
#include "ui/win32/system_failure.h"

namespace program_test {
namespace {

using telvora::testing::PumpFor;
using telvora::testing::PumpUntil;

// Counts the ticks of a quick timer.
struct TickCounter {
  explicit TickCounter(ui::Application& app) : timer(app, "Counter", 15) {
    timer.OnTimer = [this] { ++ticks; };
  }
  ui::Timer timer;
  int ticks = 0;
};

class FailureReportTest : public ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(StartUp()); }
};

TEST_F(FailureReportTest, FileThatCannotBeOpenedIsReportedOnceAndTheProgramGoesOn) {
  const std::string missing = MissingFilePath();
  // Every report box seen from the dialog's answer until well after.
  std::set<HWND> reports;
  MessageBoxContent shown;
  size_t dialogs_up = 0;
  TimedSteps watch({[&] {
    if (HWND box = FindVisible("#32770", "Telvora")) reports.insert(box);
    return false;
  }});
  TimedSteps answer({[&] {
                       HWND dialog = FindVisible("#32770");
                       return dialog != nullptr && AnswerOpenDialog(dialog, missing);
                     },
                     [&] {
                       HWND box = FindVisible("#32770", "Telvora");
                       if (box == nullptr) return false;
                       shown = ReadMessageBox(box);
                       dialogs_up = VisibleWindows("#32770").size();
                       PressButton(box, IDOK);
                       return true;
                     }});
  PostClick(WindowOf(panel), CentreOf(ControlNamed(panel, "Abrir")));
  ASSERT_TRUE(PumpUntil([&] { return answer.finished() && VisibleWindows("#32770").empty(); }))
      << "steps done: " << answer.done();
  PumpFor(300);

  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(dialogs_up, 1u) << "the file dialog is gone before the report";
  EXPECT_EQ(shown.caption, "Telvora");
  EXPECT_TRUE(shown.icon) << "an error icon";
  // The name as the dialog gave it back, with a full stop added.
  const std::string& picked = panel.open_dialog().file_name;
  EXPECT_EQ(picked.substr(picked.find_last_of('\\') + 1),
            missing.substr(missing.find_last_of('\\') + 1));
  // The system's reason after the words every report of it has kept.
  EXPECT_EQ(shown.text,
            "Cannot open file " + picked + ". " + ui::win32::SystemMessage(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(playback.flags().Table(), "1000000") << "nothing to play";

  // The program goes on: its timers tick and the panel takes clicks.
  TickCounter counter(app);
  EXPECT_TRUE(PumpUntil([&] { return counter.ticks >= 3; }));
  Click(panel, CentreOf(ControlNamed(panel, "AcelUp")));
  EXPECT_EQ(playback.speed(), 1);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "AcelLbl").text(), "Speed: 1");
}

// A modal window of the program and how it is opened and closed.
struct ModalCase {
  const char* name;
  const char* window_class;
  const char* caption;
  std::function<void(ProgramRun&)> open;
  std::function<void(ProgramRun&, HWND)> close;
};

TEST(ModalTimeTest, TimersKeepTickingWhileTheExitBoxOrAFailureReportIsUp) {
  const ModalCase cases[] = {
      {"exit box", "TForm3", nullptr,
       [](ProgramRun& run) { PostMessageA(ProgramRun::WindowOf(run.overlay), WM_CLOSE, 0, 0); },
       [](ProgramRun& run, HWND box) { PostClick(box, ProgramRun::CentreOf(run.exit_box.BitBtn1)); }},
      {"failure report", "#32770", "Telvora",
       [](ProgramRun& run) {
         // An event handler that fails; the report runs its loop from
         // inside the dispatch.
         run.app.Dispatch([] { throw base::Failure("Bad line"); });
       },
       [](ProgramRun&, HWND box) { PressButton(box, IDOK); }},
  };
  for (const ModalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run;
    ASSERT_TRUE(run.StartUp());
    TickCounter counter(run.app);
    int ticks_at_open = -1;
    HWND modal = nullptr;
    TimedSteps steps({[&] {
                        modal = FindVisible(c.window_class, c.caption);
                        if (modal != nullptr) ticks_at_open = counter.ticks;
                        return modal != nullptr;
                      },
                      [&] {
                        if (counter.ticks < ticks_at_open + 5) return false;
                        c.close(run, modal);
                        return true;
                      }});
    c.open(run);
    EXPECT_TRUE(PumpUntil([&] { return steps.finished() && !IsWindowVisible(modal); }))
        << "steps done: " << steps.done() << ", ticks " << counter.ticks;
  }
}

}  // namespace
}  // namespace program_test

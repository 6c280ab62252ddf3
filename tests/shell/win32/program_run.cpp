/*
 * Runs the program on the test's own thread and plays its user with posted mouse messages and a
 * real cursor. Start-up, clicks and the file dialog share one pattern: timed steps are set up
 * first, the action that may enter a nested loop follows, and pumping goes on until the steps have
 * finished and the windows are in the expected state. A watchdog timer ends loops that outlast its
 * limit.
 */
#include "tests/shell/win32/program_run.h"

#include <fstream>
#include <utility>

#include "resources/pictures.h"
#include "tests/support/win32/message_pump.h"
#include "tests/shell/win32/timed_steps.h"
#include "tests/shell/win32/window_probe.h"

namespace program_test {

namespace {

using telvora::testing::PumpPending;
using telvora::testing::PumpUntil;

// Out of the way of every window of the program, so that moves the system
// makes up from the real cursor land on the desktop.
constexpr POINT kParkedCursor{1020, 2};

std::string TempFolder() {
  // Zero-filled, so a failed GetTempPathA yields an empty folder and names relative to the current
  // directory.
  char folder[MAX_PATH + 1] = {};
  GetTempPathA(sizeof(folder), folder);
  return folder;
}

std::string UniqueTempName(const char* stem) {
  // The process id separates test processes running at once, the counter names within one: process
  // 1234 gets 1234_1.sub, then 1234_2.sub after the stem.
  static int counter = 0;
  return TempFolder() + stem + std::to_string(GetCurrentProcessId()) + "_" +
         std::to_string(++counter) + ".sub";
}

}  // namespace

Watchdog::Watchdog(ui::Application& app, UINT limit_ms) : app_(app) {
  // A timer callback without a window carries no object pointer, so Fire finds its watchdog here;
  // this allows one per thread at a time.
  active_ = this;
  timer_ = SetTimer(nullptr, 0, limit_ms, &Watchdog::Fire);
}

Watchdog::~Watchdog() {
  KillTimer(nullptr, timer_);
  active_ = nullptr;
}

void CALLBACK Watchdog::Fire(HWND, UINT, UINT_PTR, DWORD) {
  Watchdog* self = active_;
  // The timer repeats until it is killed; later ticks must not report the failure again.
  if (self == nullptr || self->fired_) return;
  self->fired_ = true;
  ADD_FAILURE() << "the watchdog had to end a loop";
  for (HWND dialog : VisibleWindows("#32770")) PressButton(dialog, IDCANCEL);
  self->app_.Terminate();
}

ProgramRun::ProgramRun(std::optional<std::string> script_to_open)
    : program(app, telvora::Picture(telvora::PictureId::kSplash), std::move(script_to_open)),
      overlay(program.overlay()),
      panel(program.panel()),
      splash(program.splash()),
      exit_box(program.exit_box()),
      playback(program.playback()) {
  SetCursorPos(kParkedCursor.x, kParkedCursor.y);
}

ProgramRun::~ProgramRun() = default;

POINT ProgramRun::CentreOf(const ui::Control& control) {
  const ui::Rect r = control.bounds();
  return {r.left + r.width / 2, r.top + r.height / 2};
}

bool ProgramRun::StartUp(const std::function<void()>& while_splash) {
  // Set up before Show, which may not return until the splash has been closed.
  TimedSteps close_splash({[this, &while_splash] {
    if (!IsWindowVisible(WindowOf(splash))) return false;
    if (while_splash) while_splash();
    PostClick(WindowOf(splash), CentreOf(splash.SpeedButton1));
    return true;
  }});
  // The activation may come at once (the splash then runs inside Show) or
  // with a later message.
  app.Dispatch([this] { overlay.Show(); });
  return PumpUntil([&] {
    return close_splash.finished() && !overlay.FirstActivation && !splash.visible() &&
           panel.visible();
  });
}

void ProgramRun::Mouse(const ui::Form& form, UINT message, POINT client, WPARAM keys) {
  POINT screen = client;
  ClientToScreen(WindowOf(form), &screen);
  MouseAt(form, message, screen, keys);
}

void ProgramRun::MouseAt(const ui::Form& form, UINT message, POINT screen, WPARAM keys) {
  HWND window = WindowOf(form);
  SetCursorPos(screen.x, screen.y);
  // Whatever the system makes of the cursor's move happens first; the
  // message then carries the point relative to where the window is now.
  PumpPending();
  POINT client = screen;
  ScreenToClient(window, &client);
  PostMouse(window, message, client, keys);
  PumpPending();
}

void ProgramRun::Click(const ui::Form& form, POINT client) {
  Mouse(form, WM_LBUTTONDOWN, client, MK_LBUTTON);
  Mouse(form, WM_LBUTTONUP, client);
}

bool ProgramRun::OpenThroughDialog(const std::string& path) {
  HWND dialog = nullptr;
  TimedSteps answer({[&] {
    dialog = FindVisible("#32770");
    return dialog != nullptr && AnswerOpenDialog(dialog, path);
  }});
  PostClick(WindowOf(panel), CentreOf(ControlNamed(panel, "Abrir")));
  // The finished check comes first because dialog is still null until the step finds it, and
  // IsWindow(nullptr) is false as well.
  return PumpUntil([&] { return answer.finished() && !IsWindow(dialog); });
}

ScriptFile::ScriptFile(const std::string& content) : path_(UniqueTempName("telvora_script_")) {
  // Binary mode keeps the line endings as given, and the temporary stream closes at the end of the
  // statement, so the file is complete before anyone opens it.
  std::ofstream(path_, std::ios::binary) << content;
}

ScriptFile::~ScriptFile() { DeleteFileA(path_.c_str()); }

std::string MissingFilePath() { return UniqueTempName("telvora_missing_"); }

}  // namespace program_test

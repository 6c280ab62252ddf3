#pragma once
// The whole program on the Win32 backend inside the test process, started
// the way Run starts it, with its windows found and driven through real
// window messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "overlay/form2.h"
#include "panel/form1.h"
#include "playback/playback.h"
#include "shell/form3.h"
#include "shell/program.h"
#include "shell/splas.h"
#include "tests/support/control_named.h"
#include "ui/application.h"
#include "ui/win32/win32_backend.h"

namespace program_test {

// Ends a test that hangs inside a loop it cannot leave: after `limit_ms` it
// closes the thread's dialogs and terminates the application, which ends
// every loop of the backend. It runs on a plain system timer, which every
// loop serves.
class Watchdog {
 public:
  Watchdog(ui::Application& app, UINT limit_ms);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  bool fired() const { return fired_; }

 private:
  static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD);

  static inline thread_local Watchdog* active_ = nullptr;
  ui::Application& app_;
  UINT_PTR timer_ = 0;
  bool fired_ = false;
};

class ProgramRun {
 public:
  // `script_to_open` as the command line gives it to the program.
  explicit ProgramRun(std::optional<std::string> script_to_open = std::nullopt);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  ui::win32::Win32Backend backend;
  ui::Application app{backend};
  Watchdog watchdog{app, 15'000};
  telvora::Program program;
  telvora::TForm2& overlay;
  telvora::TForm1& panel;
  telvora::TSplas& splash;
  telvora::TForm3& exit_box;
  telvora::Playback& playback;

  static HWND WindowOf(const ui::Form& form) { return ui::win32::Win32Backend::WindowOf(form); }
  static POINT CentreOf(const ui::Control& control);

  // Shows the main form as Run does and closes the splash that its first
  // activation opens with a click on the splash's Close button, after
  // `while_splash` has looked at the screen. True once the overlay is placed
  // and the panel shown.
  bool StartUp(const std::function<void()>& while_splash = nullptr);

  // A mouse message at a client point of a form, with the real cursor put
  // there first: the system's own mouse moves then agree with the test's.
  void Mouse(const ui::Form& form, UINT message, POINT client, WPARAM keys = 0);
  // The same with the mouse at a screen point (the window may move under it).
  void MouseAt(const ui::Form& form, UINT message, POINT screen, WPARAM keys = 0);
  void Click(const ui::Form& form, POINT client);

  // Opens `path` through the panel's Open hot spot and the real file
  // dialog, typed into its name box. True once the dialog has been answered
  // and is gone; what the program made of the file is for the caller.
  bool OpenThroughDialog(const std::string& path);
};

// A test with a fresh program.
class ProgramTest : public ::testing::Test, public ProgramRun {};

// A script file in the temporary folder, removed at the end.
class ScriptFile {
 public:
  explicit ScriptFile(const std::string& content);
  ~ScriptFile();
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A name in the temporary folder that no file has.
std::string MissingFilePath();

}  // namespace program_test

// The Windows program: the component layer on Win32 with the program on top.
// A GUI-subsystem program; the runtime calls main, so no platform header is
// needed here.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotkeys/hook_library/panel_contact.h"
#include "resources/pictures.h"
#include "shell/program.h"
#include "ui/application.h"
#include "ui/win32/command_line.h"
#include "ui/win32/create_backend.h"
#include "ui/win32/single_copy.h"

int main() {
  const std::unique_ptr<ui::Backend> backend = ui::win32::CreateBackend();
  ui::Application app{*backend};
  try {
    const std::vector<std::string> arguments = ui::win32::CommandLineArguments();
    std::optional<std::string> script;
    if (!arguments.empty()) script = arguments.front();
    const std::unique_ptr<ui::SingleCopy> single_copy = ui::win32::ClaimSingleCopy(
        *backend, hotkeys::kPanelWindowClass, hotkeys::kPanelWindowCaption);
    if (telvora::HandedToRunningCopy(*single_copy, script)) return 0;
    telvora::Program program{app, telvora::Picture(telvora::PictureId::kSplash), script};
    single_copy->Listen([&program](const std::string& path) { program.TakeHandOff(path); });
    program.Run();
  } catch (const std::exception& failure) {
    // Handlers report their own failures; this is only for one that escapes
    // start-up or shut-down, so the user sees why the program went away.
    app.ReportFailure(failure.what());
    return 1;
  }
  return 0;
}

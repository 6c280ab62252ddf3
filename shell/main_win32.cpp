// The Windows program: the component layer on Win32 with the program on top.
// A GUI-subsystem program; the runtime calls main, so no platform header is
// needed here.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "hook_contract/panel_contact.h"
#include "resources/pictures.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "ui/application.h"
#include "ui/win32/command_line.h"
#include "ui/win32/create_backend.h"
#include "ui/win32/single_copy.h"

namespace {

// A GUI program has no console: the answers to --help and --version, and a
// refused command line, go in a message box.
std::string MessageFor(const telvora::CommandLine& command_line) {
  switch (command_line.action) {
    case telvora::CommandLine::Action::kHelp:
      return telvora::HelpText();
    case telvora::CommandLine::Action::kVersion:
      return telvora::VersionText();
    case telvora::CommandLine::Action::kRefuse:
      return command_line.refusal;
    case telvora::CommandLine::Action::kRun:
      break;
  }
  return {};
}

}  // namespace

int main() {
  const std::unique_ptr<ui::Backend> backend = ui::win32::CreateBackend();
  ui::Application app{*backend};
  try {
    const telvora::CommandLine command_line =
        telvora::ParseCommandLine(ui::win32::CommandLineArguments());
    if (command_line.action != telvora::CommandLine::Action::kRun) {
      const bool refused = command_line.action == telvora::CommandLine::Action::kRefuse;
      backend->ShowMessageBox({MessageFor(command_line), "Telvora",
                               refused ? ui::MessageIcon::kError : ui::MessageIcon::kNone,
                               nullptr});
      return telvora::ExitCodeFor(command_line.action);
    }
    const std::unique_ptr<ui::SingleCopy> single_copy = ui::win32::ClaimSingleCopy(
        *backend, hotkeys::kPanelWindowClass, hotkeys::kPanelWindowCaption);
    if (telvora::HandedToRunningCopy(*single_copy, command_line.script)) return 0;
    telvora::Program program{app, telvora::Picture(telvora::PictureId::kSplash),
                             command_line.script};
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

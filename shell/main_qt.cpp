// The Linux program: the component layer on Qt 6 with the program on top.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "resources/pictures.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "ui/application.h"
#include "ui/qt/create_backend.h"
#include "ui/qt/single_copy.h"

int main(int argc, char** argv) {
  // Read before Qt starts, so that --help and --version need no display.
  // The command line is all ours: Qt takes its settings from the
  // environment (DISPLAY, QT_QPA_PLATFORM).
  const telvora::CommandLine command_line =
      telvora::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command_line.action) {
    case telvora::CommandLine::Action::kRun:
      break;
    case telvora::CommandLine::Action::kHelp:
      std::fputs(telvora::HelpText().c_str(), stdout);
      return telvora::ExitCodeFor(command_line.action);
    case telvora::CommandLine::Action::kVersion:
      std::fputs(telvora::VersionText().c_str(), stdout);
      return telvora::ExitCodeFor(command_line.action);
    case telvora::CommandLine::Action::kRefuse:
      std::fprintf(stderr, "%s\n", command_line.refusal.c_str());
      return telvora::ExitCodeFor(command_line.action);
  }

  int qt_argc = 1;
  const std::unique_ptr<ui::Backend> backend = ui::qt::CreateBackend(qt_argc, argv);
  ui::Application app{*backend};
  try {
    const std::unique_ptr<ui::SingleCopy> single_copy = ui::qt::ClaimSingleCopy();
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

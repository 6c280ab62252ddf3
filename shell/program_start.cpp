#include "shell/program_start.h"

#include <exception>
#include <utility>

#include "resources/pictures.h"
#include "shell/program.h"
#include "ui/application.h"

namespace telvora {

int StartAndReport(const ProgramStart& start) {
  CommandLine command_line;
  if (start.answer_on_console) {
    command_line = ParseCommandLine(start.arguments());
    if (command_line.action != CommandLine::Action::kRun) {
      start.answer_on_console(command_line);
      return ExitCodeFor(command_line.action);
    }
  }
  const std::unique_ptr<ui::Backend> backend = start.create_backend();
  ui::Application app{*backend};
  try {
    if (!start.answer_on_console) {
      command_line = ParseCommandLine(start.arguments());
      if (command_line.action != CommandLine::Action::kRun) {
        start.answer_in_window(*backend, command_line);
        return ExitCodeFor(command_line.action);
      }
    }
    const std::unique_ptr<ui::SingleCopy> single_copy = start.claim_single_copy(*backend);
    if (HandedToRunningCopy(*single_copy, command_line.script)) return 0;
    std::vector<std::unique_ptr<follow::PlayerSource>> sources;
    if (start.create_player_sources) sources = start.create_player_sources(app, command_line.follow);
    Program program{app, Picture(PictureId::kSplash), command_line.script, std::move(sources),
                    command_line.follow, command_line.settings_path};
    if (command_line.second_script) program.OpenSecondAfterStart(*command_line.second_script);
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

}  // namespace telvora

/*
 * Takes the process from its arguments to its exit code. One CommandLine is filled at one of two
 * moments, depending on whether answer_on_console is set, and then decides whether to answer and
 * leave, which settings to open, which player to follow and which scripts to load. The single copy
 * is claimed before the settings are opened, so a launch that hands its script over returns
 * without reading them.
 */
#include "shell/program_start.h"

#include <exception>

#include "base/failure.h"
#include <utility>

#include "resources/pictures.h"
#include "settings/file_system.h"
#include "shell/program.h"
#include "shell/remembered_settings.h"
#include "ui/application.h"

namespace telvora {

std::unique_ptr<RememberedSettings> OpenRememberedSettings(const CommandLine& command_line) {
  if (command_line.settings_path) return std::make_unique<RememberedSettings>(*command_line.settings_path);
  try {
    return std::make_unique<RememberedSettings>(settings::DefaultSettingsPath());
  } catch (const base::Failure&) {
    // The system names no folder for it: nothing is remembered.
    return nullptr;
  }
}

std::optional<follow::FollowChoice> StartingFollowChoice(const CommandLine& command_line,
                                                         const RememberedSettings* remembered) {
  if (command_line.follow) return command_line.follow;
  if (remembered != nullptr) return remembered->follow_choice();
  return std::nullopt;
}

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
  // Declared outside the try so that the handler below can still report through it, and after the
  // backend it refers to, so it is destroyed first.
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
    std::unique_ptr<RememberedSettings> remembered = OpenRememberedSettings(command_line);
    // Must come before remembered is moved into the program, as get() would give null afterwards.
    // The result may be empty, when neither --follow nor an earlier run chose.
    const std::optional<follow::FollowChoice> follow =
        StartingFollowChoice(command_line, remembered.get());
    std::vector<std::unique_ptr<follow::PlayerSource>> sources;
    if (start.create_player_sources) sources = start.create_player_sources(app, follow);
    Program program{app, Picture(PictureId::kSplash), command_line.script, std::move(sources),
                    follow, std::move(remembered)};
    if (command_line.second_script) program.OpenSecondAfterStart(*command_line.second_script);
    // Set up once program exists, since the callback refers to it, and before Run.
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

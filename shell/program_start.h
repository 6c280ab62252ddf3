#pragma once
// The entry points' common sequence: read the command line, answer --help,
// --version or a refusal, claim the session's single copy (or hand the
// script to the running one), build the program, run it, and report a
// failure that escapes start-up or shut-down. Platform-free: the backend's
// own parts come in as the fields below.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "follow/follow_choice.h"
#include "follow/player_source.h"
#include "shell/command_line.h"
#include "ui/backend.h"
#include "ui/single_copy.h"

namespace telvora {

struct ProgramStart {
  // The program's arguments (without its own name). May fail: read with the
  // backend up unless `answer_on_console` is set, so the failure is reported.
  std::function<std::vector<std::string>()> arguments;
  // Exactly one of the two answers --help, --version and a refusal: on a
  // console, before any backend exists (no display needed), or through the
  // backend (a message box).
  std::function<void(const CommandLine& command_line)> answer_on_console;
  std::function<void(ui::Backend& backend, const CommandLine& command_line)> answer_in_window;
  std::function<std::unique_ptr<ui::Backend>()> create_backend;
  std::function<std::unique_ptr<ui::SingleCopy>(ui::Backend& backend)> claim_single_copy;
  // The players this platform can follow, made once the session is ours;
  // `choice` is --follow's, if given (an mpv source needs its path). Null:
  // none can be followed.
  std::function<std::vector<std::unique_ptr<follow::PlayerSource>>(
      ui::Application& app, const std::optional<follow::FollowChoice>& choice)>
      create_player_sources;
};

class RememberedSettings;

// What earlier runs left: in the file --settings names, else in the user's
// own (none when the system names no folder for it).
std::unique_ptr<RememberedSettings> OpenRememberedSettings(const CommandLine& command_line);
// --follow's choice wins over the one remembered.
std::optional<follow::FollowChoice> StartingFollowChoice(const CommandLine& command_line,
                                                         const RememberedSettings* remembered);

// The process's exit code.
int StartAndReport(const ProgramStart& start);

}  // namespace telvora

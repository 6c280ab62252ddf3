#pragma once
// The program's command line, the same on every platform: the script to
// open, or one of the answers that end the program before any window
// (--help, --version, a refusal). The entry points show the text; where it
// goes (a terminal, a message box) is theirs.
#include <optional>
#include <string>
#include <vector>

#include "follow/follow_choice.h"

namespace telvora {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  // kRun: the script to open once the splash is gone, if one was named.
  std::optional<std::string> script;
  // kRun: --second PATH, a second script shown beside the first.
  std::optional<std::string> second_script;
  // kRun: --follow's choice of the player to follow, if given.
  std::optional<follow::FollowChoice> follow;
  // kRefuse: one line naming what was refused, with --help's hint.
  std::string refusal;
  // kRun: --settings PATH, the settings file to use instead of the user's.
  std::optional<std::string> settings_path;
};

// `arguments` without the program's own name. A refusal wins over --help and
// --version; --help wins over --version.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The exit code the program ends with for an answer that is not kRun.
int ExitCodeFor(CommandLine::Action action);

// --help's text: usage, a line per option, the hot keys. Ends in a newline.
std::string HelpText();
// --version's line: the program's name and the version of project().
std::string VersionText();

}  // namespace telvora

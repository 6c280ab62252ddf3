/*
 * Turns the argument list into one CommandLine and produces the texts and exit code that go with
 * it. Parsing is a single pass from left to right in which the first bad argument ends everything
 * with a refusal, while --help and --version are only noted and answered after the last argument
 * has been checked. Options with a value are matched by hand, those without one through a table
 * that the help text also prints. Nothing is shown or opened here, and no state is kept between
 * calls.
 */
#include "shell/command_line.h"

#include <telvora_version.h>

#include <string_view>

#include "hook_contract/key_names.h"

namespace telvora {

namespace {

constexpr std::string_view kHelpHint = "Try 'telvora --help'.";

struct Option {
  std::string_view name;
  CommandLine::Action action;
  std::string_view description;
};

// Adding a row makes the parser accept the option and the help list it, but the parser acts only
// on kHelp and kVersion; another action needs its own handling there.
constexpr Option kOptions[] = {
    {"--help", CommandLine::Action::kHelp, "show this help and end"},
    {"--version", CommandLine::Action::kVersion, "show the version and end"},
};
// Options that take a value, as "--name VALUE" or "--name=VALUE".
constexpr std::string_view kFollowOption = "--follow";
// Used in the refusals. The help text spells the same list out itself, so change both together.
constexpr std::string_view kFollowValues = "auto|off|mpris|mpv:PATH|media-session";
// Another settings file than the user's.
constexpr std::string_view kSettingsOption = "--settings";
constexpr std::string_view kSettingsValue = "FILE";
// A second script beside the first.
constexpr std::string_view kSecondOption = "--second";
constexpr std::string_view kSecondValue = "FILE";
// After it, every argument is a script's path, even one that starts with '-'.
constexpr std::string_view kEndOfOptions = "--";

// Starts from a new CommandLine, so nothing parsed before the refusal is carried along.
CommandLine Refused(const std::string& why) {
  CommandLine refused;
  refused.action = CommandLine::Action::kRefuse;
  refused.refusal = why + " " + std::string(kHelpHint);
  return refused;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  bool help = false;
  bool version = false;
  bool options_ended = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Only the first "--" is the marker. A second one is taken as a script's path.
    if (!options_ended && argument == kEndOfOptions) {
      options_ended = true;
      continue;
    }
    // The "=" is part of the test so that a longer word such as "--settingsfile" isn't taken for
    // this option and ends up as unknown.
    if (!options_ended && (argument == kSettingsOption ||
                           argument.starts_with(std::string(kSettingsOption) + "="))) {
      std::string path;
      if (argument == kSettingsOption) {
        if (i + 1 == arguments.size()) return Refused("'--settings' needs a file's path.");
        // The next argument is the value whatever it looks like: "--settings --help" names a file
        // called "--help". Moving `i` on keeps it from being parsed again.
        path = arguments[++i];
      } else {
        path = argument.substr(kSettingsOption.size() + 1);
      }
      // Catches both "--settings=" and an empty argument after "--settings".
      if (path.empty()) return Refused("An empty settings file name.");
      if (result.settings_path) return Refused("One settings file at a time: '" + path +
                                               "' is a second one.");
      result.settings_path = path;
      continue;
    }
    if (!options_ended && (argument == kSecondOption ||
                           argument.starts_with(std::string(kSecondOption) + "="))) {
      std::string path;
      if (argument == kSecondOption) {
        if (i + 1 == arguments.size()) return Refused("'--second' needs a script's path.");
        path = arguments[++i];
      } else {
        path = argument.substr(kSecondOption.size() + 1);
      }
      if (path.empty()) return Refused("An empty second script name.");
      if (result.second_script) return Refused("One second script at a time: '" + path +
                                               "' is a third one.");
      result.second_script = path;
      continue;
    }
    // "--follow" has 8 characters, so in "--follow=off" index 8 is '=' and the value starts at 9.
    // In "--follower" index 8 is 'e', and the argument goes on to be refused as unknown.
    if (!options_ended && argument.starts_with(kFollowOption) &&
        (argument.size() == kFollowOption.size() || argument[kFollowOption.size()] == '=')) {
      std::string value;
      if (argument.size() > kFollowOption.size()) {
        value = argument.substr(kFollowOption.size() + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return Refused("--follow needs one of " + std::string(kFollowValues) + ".");
      }
      // A repeated --follow replaces the earlier choice, unlike --settings and --second, which
      // refuse a second one.
      result.follow = follow::ParseFollowChoice(value);
      // The parser can also return kPlayer, which isn't among the values offered on the command
      // line and is refused like an unreadable one.
      if (!result.follow || result.follow->kind == follow::FollowChoice::Kind::kPlayer) {
        return Refused("--follow takes " + std::string(kFollowValues) + ", not '" + value + "'.");
      }
      continue;
    }
    // A lone "-" lands here too and is refused as unknown.
    if (!options_ended && argument.starts_with('-')) {
      bool known = false;
      for (const Option& option : kOptions) {
        if (argument != option.name) continue;
        known = true;
        // Only noted, so a bad argument further on still wins: "--help --bogus" is refused.
        help = help || option.action == CommandLine::Action::kHelp;
        version = version || option.action == CommandLine::Action::kVersion;
      }
      if (!known) return Refused("Unknown option '" + argument + "'.");
      continue;
    }
    // Reached by plain arguments and by everything after "--", so an empty name is refused in both
    // cases.
    if (argument.empty()) return Refused("An empty script name.");
    if (result.script) return Refused("One script at a time: '" + argument + "' is a second one.");
    result.script = argument;
  }
  // Answers with a new CommandLine, leaving out any script or settings path given beside the
  // option. "--version a.srt --help" gives kHelp alone.
  if (help || version) {
    CommandLine answer;
    answer.action = help ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
    return answer;
  }
  return result;
}

int ExitCodeFor(CommandLine::Action action) {
  return action == CommandLine::Action::kRefuse ? 2 : 0;
}

std::string HelpText() {
  std::string text =
      "Usage: telvora [OPTION]... [--] [SCRIPT]\n"
      "Shows a film's subtitles over whatever program plays the film.\n"
      "SCRIPT (SubRip, WebVTT, ASS/SSA or MicroDVD) opens once the splash is closed.\n"
      "\n"
      "Options:\n";
  // Descriptions start at column 16: two spaces, then the left part padded to 14. "--help" has 6
  // characters and gets 8 spaces; an empty left part gets 14, which lines up continuation lines.
  // From 12 characters on, the gap is 2, which also keeps the unsigned subtraction from wrapping.
  const auto row = [&text](std::string_view left, std::string_view right) {
    text += "  ";
    text += left;
    // A column wide enough for the longest key name, "Scroll Lock", and two spaces.
    text.append(left.size() < 12 ? 14 - left.size() : 2, ' ');
    text += right;
    text += '\n';
  };
  for (const Option& option : kOptions) row(option.name, option.description);
  // "--settings FILE" is too long for the column, so it takes a line of its own and its
  // description follows in a row with an empty left part.
  text += "  " + std::string(kSettingsOption) + " " + std::string(kSettingsValue) + "\n";
  row("", "read and save the settings in FILE instead of the user's own settings file");
  text += "  " + std::string(kSecondOption) + " " + std::string(kSecondValue) + "\n";
  row("", "show a second script (another language) beside SCRIPT, on the same clock");
  text += "  --follow auto|off|mpris|mpv:PATH|media-session\n";
  row("", "follow a player's position: the one that plays (auto), our own clock (off, the");
  row("", "default), an MPRIS player, mpv started with --input-ipc-server=PATH, or the");
  row("", "Windows media session");
  row(kEndOfOptions, "end of options: a script whose name starts with '-' (or write ./-name)");
  text += "\nHot keys (they work while the player has the keyboard, and reach it too):\n";
  // Read from the shared key table, so a key added there shows up here without a change.
  for (const hotkeys::HotkeyName& key : hotkeys::kHotkeyNames) row(key.key, key.action);
  return text;
}

std::string VersionText() { return std::string("telvora ") + TELVORA_VERSION + "\n"; }

}  // namespace telvora

// The command line both entry points read: what each argument list gives,
// and the texts --help and --version print.
#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <telvora_version.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hook_contract/key_names.h"

namespace {

using telvora::CommandLine;
using Action = CommandLine::Action;

// One command line and its complete expected answer. An empty refusal means that the arguments
// were accepted.
struct Case {
  std::vector<std::string> arguments;
  Action action;
  std::optional<std::string> script;
  std::string refusal;
  // Defaults to nothing so that rows without --settings can leave it out. Leaving it out is still
  // a check: the parsed path must then be unset.
  std::optional<std::string> settings_path = std::nullopt;
};

class CommandLineCases : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, GiveTheirAnswer) {
  const Case& c = GetParam();
  const CommandLine parsed = telvora::ParseCommandLine(c.arguments);
  EXPECT_EQ(parsed.action, c.action);
  EXPECT_EQ(parsed.script, c.script);
  EXPECT_EQ(parsed.refusal, c.refusal);
  EXPECT_EQ(parsed.settings_path, c.settings_path);
}

// Closes each refusal. The leading space separates it from the sentence before, as in "Unknown
// option '-'. Try 'telvora --help'."
const std::string kHint = " Try 'telvora --help'.";

// The rows fix which answer wins. Help beats version even when it comes second, and a refusal
// beats help: "--help -h" is refused for its "-h". The first "--" ends the options, so a second
// "--" is a script's name. Help, version and refusal answers carry neither script nor settings
// path, as "--settings t.ini --version" shows.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    ::testing::Values(
        Case{{}, Action::kRun, std::nullopt, ""},
        Case{{"film.srt"}, Action::kRun, "film.srt", ""},
        Case{{"/home/ana/my films/Été à Paris.srt"}, Action::kRun,
             "/home/ana/my films/Été à Paris.srt", ""},
        Case{{"--help"}, Action::kHelp, std::nullopt, ""},
        Case{{"film.srt", "--help"}, Action::kHelp, std::nullopt, ""},
        Case{{"--version"}, Action::kVersion, std::nullopt, ""},
        Case{{"--version", "--help"}, Action::kHelp, std::nullopt, ""},
        // A path that looks like an option is refused, not opened.
        Case{{"-x.srt"}, Action::kRefuse, std::nullopt, "Unknown option '-x.srt'." + kHint},
        Case{{"--helpme"}, Action::kRefuse, std::nullopt, "Unknown option '--helpme'." + kHint},
        Case{{"-"}, Action::kRefuse, std::nullopt, "Unknown option '-'." + kHint},
        Case{{"--help", "-h"}, Action::kRefuse, std::nullopt, "Unknown option '-h'." + kHint},
        // ... and opened when written as a path or after "--".
        Case{{"./-x.srt"}, Action::kRun, "./-x.srt", ""},
        Case{{"--", "-x.srt"}, Action::kRun, "-x.srt", ""},
        Case{{"--", "--help"}, Action::kRun, "--help", ""},
        Case{{"--", "--", }, Action::kRun, "--", ""},
        Case{{"a.srt", "b.srt"}, Action::kRefuse, std::nullopt,
             "One script at a time: 'b.srt' is a second one." + kHint},
        Case{{""}, Action::kRefuse, std::nullopt, "An empty script name." + kHint},
        // Another settings file, before or after the script, in either spelling.
        Case{{"--settings", "/tmp/t.ini"}, Action::kRun, std::nullopt, "", "/tmp/t.ini"},
        Case{{"film.srt", "--settings", "my settings.ini"}, Action::kRun, "film.srt", "",
             "my settings.ini"},
        Case{{"--settings=portable.ini", "film.srt"}, Action::kRun, "film.srt", "",
             "portable.ini"},
        // Its value is a path even when it looks like an option.
        Case{{"--settings", "--help"}, Action::kRun, std::nullopt, "", "--help"},
        Case{{"--settings", "-x.ini", "--", "--settings"}, Action::kRun, "--settings", "", "-x.ini"},
        Case{{"--settings", "t.ini", "--version"}, Action::kVersion, std::nullopt, ""},
        Case{{"--settings"}, Action::kRefuse, std::nullopt,
             "'--settings' needs a file's path." + kHint},
        Case{{"--settings="}, Action::kRefuse, std::nullopt, "An empty settings file name." + kHint},
        Case{{"--settings", ""}, Action::kRefuse, std::nullopt,
             "An empty settings file name." + kHint},
        Case{{"--settings", "a.ini", "--settings=b.ini"}, Action::kRefuse, std::nullopt,
             "One settings file at a time: 'b.ini' is a second one." + kHint},
        Case{{"--settingsfile"}, Action::kRefuse, std::nullopt,
             "Unknown option '--settingsfile'." + kHint}));

// --second's script, beside the first, in either spelling.
TEST(CommandLineSecond, TakesOneSecondScriptAndRefusesTheRest) {
  // The value after --second is taken as it stands, so "-es.srt" needs no "--" before it, while
  // the main script "-en.srt" does. A second script without a main one is accepted. On a refusal
  // both scripts are unset, even the "a.srt" that had already been read.
  const struct {
    std::vector<std::string> arguments;
    std::optional<std::string> second;
    std::optional<std::string> script;
    std::string refusal;
  } cases[] = {
      {{"--second", "film.es.srt", "film.en.srt"}, "film.es.srt", "film.en.srt", ""},
      {{"film.en.srt", "--second=film.es.srt"}, "film.es.srt", "film.en.srt", ""},
      {{"--second", "-es.srt", "--", "-en.srt"}, "-es.srt", "-en.srt", ""},
      {{"--second", "film.es.srt"}, "film.es.srt", std::nullopt, ""},
      {{"--second"}, std::nullopt, std::nullopt, "'--second' needs a script's path." + kHint},
      {{"--second="}, std::nullopt, std::nullopt, "An empty second script name." + kHint},
      {{"--second", "a.srt", "--second", "b.srt"}, std::nullopt, std::nullopt,
       "One second script at a time: 'b.srt' is a third one." + kHint},
  };
  // The first argument labels a failing row, so each row needs at least one: front() on an empty
  // vector is undefined.
  for (const auto& c : cases) {
    const CommandLine parsed = telvora::ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.second_script, c.second) << c.arguments.front();
    EXPECT_EQ(parsed.script, c.script) << c.arguments.front();
    EXPECT_EQ(parsed.refusal, c.refusal) << c.arguments.front();
  }
}

// --follow's value, as a separate argument or after '='.
TEST(CommandLineFollow, TakesEachChoiceAndRefusesAnythingElse) {
  using Kind = follow::FollowChoice::Kind;
  // An unset kind means that --follow was not given, which differs from an explicit "off". The
  // path stays empty except for mpv, where it is the text after "mpv:".
  const struct {
    std::vector<std::string> arguments;
    std::optional<Kind> kind;
    std::string path;
    std::optional<std::string> script;
  } cases[] = {
      {{"--follow", "auto", "film.srt"}, Kind::kAuto, "", "film.srt"},
      {{"film.srt", "--follow=off"}, Kind::kOff, "", "film.srt"},
      {{"--follow", "mpv:/run/mpv.sock"}, Kind::kMpv, "/run/mpv.sock", std::nullopt},
      {{"--follow=media-session"}, Kind::kMediaSession, "", std::nullopt},
      {{"--follow", "mpris", "--", "-film.srt"}, Kind::kMpris, "", "-film.srt"},
      {{"film.srt"}, std::nullopt, "", "film.srt"},
  };
  for (const auto& c : cases) {
    const CommandLine parsed = telvora::ParseCommandLine(c.arguments);
    // Stops the test here and prints the refusal, since the remaining checks make sense just for
    // an accepted line.
    ASSERT_EQ(parsed.action, Action::kRun) << parsed.refusal;
    EXPECT_EQ(parsed.script, c.script);
    // Has to be an ASSERT: the lines below dereference parsed.follow whenever the row has a kind,
    // and that is undefined for an empty optional.
    ASSERT_EQ(parsed.follow.has_value(), c.kind.has_value());
    if (c.kind) {
      EXPECT_EQ(parsed.follow->kind, *c.kind);
      EXPECT_EQ(parsed.follow->mpv_path, c.path);
    }
  }
  const std::string values = "auto|off|mpris|mpv:PATH|media-session";
  // Each text leaves out the hint, which is added at the comparison. "mpv:" without a path is
  // refused like an unknown player, and "--followme" is an unknown option, not --follow with a
  // value attached.
  for (const auto& [arguments, refusal] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--follow"}, "--follow needs one of " + values + "."},
           {{"--follow", "vlc"}, "--follow takes " + values + ", not 'vlc'."},
           {{"--follow=mpv:"}, "--follow takes " + values + ", not 'mpv:'."},
           {{"--follow", "player:x"}, "--follow takes " + values + ", not 'player:x'."},
           {{"--followme"}, "Unknown option '--followme'."},
       }) {
    const CommandLine parsed = telvora::ParseCommandLine(arguments);
    EXPECT_EQ(parsed.action, Action::kRefuse);
    EXPECT_EQ(parsed.refusal, refusal + kHint);
  }
}

// The code 2 lets a calling script tell a refused command line from an answered one, as help and
// version both end with 0.
TEST(CommandLineExit, RefusalEndsWithTwoAndAnswersWithZero) {
  EXPECT_EQ(telvora::ExitCodeFor(Action::kRefuse), 2);
  EXPECT_EQ(telvora::ExitCodeFor(Action::kHelp), 0);
  EXPECT_EQ(telvora::ExitCodeFor(Action::kVersion), 0);
}

TEST(CommandLineTexts, VersionIsTheProjectsVersion) {
  // Compares with the macro from telvora_version.h, so a new version number needs no change here.
  // Building a std::string first makes the + join text, because two string literals cannot be
  // added.
  EXPECT_EQ(telvora::VersionText(), std::string("telvora ") + TELVORA_VERSION + "\n");
}

// Every option and every hot key on a line of its own.
TEST(CommandLineTexts, HelpHasALinePerOptionAndPerHotKey) {
  const std::string help = telvora::HelpText();
  std::vector<std::string> lines;
  std::istringstream in(help);
  // getline drops each newline, so lines cannot show whether the text ends with one; the last
  // check of this test looks at help itself.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // True when one line has both parts: it begins with two spaces, the name and another space, and
  // holds rest anywhere. The space after the name matters: "--" matches its own line but not that
  // of "--help".
  const auto has_line = [&lines](const std::string& start, const std::string& rest) {
    for (const std::string& line : lines) {
      if (line.starts_with("  " + start + " ") && line.find(rest) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has_line("--help", "help"));
  EXPECT_TRUE(has_line("--version", "version"));
  // An option with a value has its line, and its description below it.
  const auto settings = std::find(lines.begin(), lines.end(), "  --settings FILE");
  // Both ASSERTs guard settings[1] below. If the line is missing, the iterator is end() and may
  // not be advanced; if it is the last line, no description follows to be read.
  ASSERT_NE(settings, lines.end());
  ASSERT_NE(settings + 1, lines.end());
  EXPECT_NE(settings[1].find("settings in FILE"), std::string::npos) << settings[1];
  EXPECT_TRUE(has_line("--", "'-'"));
  // Walks the table of hot keys itself, so a key added there without a line in the help text fails
  // here, with its name in the message.
  for (const hotkeys::HotkeyName& key : hotkeys::kHotkeyNames) {
    EXPECT_TRUE(has_line(key.key, key.action)) << key.key;
  }
  EXPECT_TRUE(help.starts_with("Usage: telvora "));
  EXPECT_TRUE(help.ends_with("\n"));
}

}  // namespace

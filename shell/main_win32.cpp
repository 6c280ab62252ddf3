// The Windows program: the component layer on Win32 with the program on top.
// A GUI-subsystem program; the runtime calls main, so no platform header is
// needed here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "follow/media_session/media_session_source.h"
#include "follow/mpv/create_mpv_source.h"
#include "hook_contract/panel_contact.h"
#include "shell/command_line.h"
#include "shell/program_start.h"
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
  return telvora::StartAndReport({
      .arguments = [] { return ui::win32::CommandLineArguments(); },
      .answer_on_console = nullptr,
      .answer_in_window =
          [](ui::Backend& backend, const telvora::CommandLine& command_line) {
            const bool refused = command_line.action == telvora::CommandLine::Action::kRefuse;
            backend.ShowMessageBox({MessageFor(command_line), "Telvora",
                                    refused ? ui::MessageIcon::kError : ui::MessageIcon::kNone,
                                    nullptr});
          },
      .create_backend = [] { return ui::win32::CreateBackend(); },
      .claim_single_copy =
          [](ui::Backend& backend) {
            return ui::win32::ClaimSingleCopy(backend, hotkeys::kPanelWindowClass,
                                              hotkeys::kPanelWindowCaption);
          },
      .create_player_sources =
          [](ui::Application& app, const std::optional<follow::FollowChoice>& choice) {
            std::vector<std::unique_ptr<follow::PlayerSource>> sources;
            sources.push_back(std::make_unique<follow::MediaSessionSource>(app));
            if (choice && choice->kind == follow::FollowChoice::Kind::kMpv) {
              sources.push_back(follow::CreateMpvSource(app, choice->mpv_path));
            }
            return sources;
          },
  });
}

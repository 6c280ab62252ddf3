// The Linux program: the component layer on Qt 6 with the program on top.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "follow/mpris/mpris_source.h"
#include "follow/mpv/create_mpv_source.h"
#include "shell/command_line.h"
#include "shell/program_start.h"
#include "ui/qt/create_backend.h"
#include "ui/qt/single_copy.h"

int main(int argc, char** argv) {
  int qt_argc = 1;
  return telvora::StartAndReport({
      // Read before Qt starts, so that --help and --version need no display.
      // The command line is all ours: Qt takes its settings from the
      // environment (DISPLAY, QT_QPA_PLATFORM).
      .arguments = [&] { return std::vector<std::string>(argv + 1, argv + argc); },
      .answer_on_console =
          [](const telvora::CommandLine& command_line) {
            switch (command_line.action) {
              case telvora::CommandLine::Action::kRun:
                break;
              case telvora::CommandLine::Action::kHelp:
                std::fputs(telvora::HelpText().c_str(), stdout);
                break;
              case telvora::CommandLine::Action::kVersion:
                std::fputs(telvora::VersionText().c_str(), stdout);
                break;
              case telvora::CommandLine::Action::kRefuse:
                std::fprintf(stderr, "%s\n", command_line.refusal.c_str());
                break;
            }
          },
      .answer_in_window = nullptr,
      .create_backend = [&] { return ui::qt::CreateBackend(qt_argc, argv); },
      .claim_single_copy = [](ui::Backend&) { return ui::qt::ClaimSingleCopy(); },
      .create_player_sources =
          [](ui::Application&, const std::optional<follow::FollowChoice>& choice) {
            std::vector<std::unique_ptr<follow::PlayerSource>> sources;
            sources.push_back(follow::CreateMprisSource());
            if (choice && choice->kind == follow::FollowChoice::Kind::kMpv) {
              sources.push_back(follow::CreateMpvSource(choice->mpv_path));
            }
            return sources;
          },
  });
}

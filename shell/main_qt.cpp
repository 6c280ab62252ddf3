// The Linux program: the component layer on Qt 6 with the program on top.
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "resources/pictures.h"
#include "shell/program.h"
#include "ui/application.h"
#include "ui/qt/create_backend.h"
#include "ui/qt/single_copy.h"

int main(int argc, char** argv) {
  const std::unique_ptr<ui::Backend> backend = ui::qt::CreateBackend(argc, argv);
  ui::Application app{*backend};
  try {
    // Qt has taken its own options out of the list by now.
    std::optional<std::string> script;
    if (argc > 1) script = argv[1];
    const std::unique_ptr<ui::SingleCopy> single_copy = ui::qt::ClaimSingleCopy();
    if (telvora::HandedToRunningCopy(*single_copy, script)) return 0;
    telvora::Program program{app, telvora::Picture(telvora::PictureId::kSplash), script};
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

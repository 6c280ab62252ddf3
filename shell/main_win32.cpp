// The Windows program: the component layer on Win32 with the program on top.
// A GUI-subsystem program; the runtime calls main, so no platform header is
// needed here.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "resources/pictures.h"
#include "shell/program.h"
#include "ui/application.h"
#include "ui/win32/command_line.h"
#include "ui/win32/create_backend.h"

int main() {
  const std::unique_ptr<ui::Backend> backend = ui::win32::CreateBackend();
  ui::Application app{*backend};
  try {
    const std::vector<std::string> arguments = ui::win32::CommandLineArguments();
    std::optional<std::string> script;
    if (!arguments.empty()) script = arguments.front();
    telvora::Program program{app, telvora::Picture(telvora::PictureId::kSplash), script};
    program.Run();
  } catch (const std::exception& failure) {
    // Handlers report their own failures; this is only for one that escapes
    // start-up or shut-down, so the user sees why the program went away.
    app.ReportFailure(failure.what());
    return 1;
  }
  return 0;
}

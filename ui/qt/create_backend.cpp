#include "ui/qt/create_backend.h"

#include <fontconfig/fontconfig.h>

#include <QtGlobal>

#include <thread>

#include "ui/qt/qt_backend.h"

namespace ui::qt {

std::unique_ptr<Backend> CreateBackend(int& argc, char** argv) {
  // The shapes and the raw keys are X11's: on a Wayland desktop the program
  // runs through XWayland.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  // The font configuration (dozens of files and the font caches) is read
  // while Qt connects to the display, not after it: the first window's
  // letters need it. The same default configuration Qt reads itself.
  std::thread font_configuration([] { FcInit(); });
  std::unique_ptr<Backend> backend;
  try {
    backend = std::make_unique<QtBackend>(argc, argv);
  } catch (...) {
    font_configuration.join();
    throw;
  }
  font_configuration.join();
  return backend;
}

}  // namespace ui::qt

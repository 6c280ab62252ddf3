#include "ui/qt/create_backend.h"

#include <QtGlobal>

#include "ui/qt/qt_backend.h"

namespace ui::qt {

std::unique_ptr<Backend> CreateBackend(int& argc, char** argv) {
  // The shapes and the raw keys are X11's: on a Wayland desktop the program
  // runs through XWayland.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  return std::make_unique<QtBackend>(argc, argv);
}

}  // namespace ui::qt

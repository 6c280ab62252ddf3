#include "ui/qt/create_backend.h"

#include "ui/qt/qt_backend.h"

namespace ui::qt {

std::unique_ptr<Backend> CreateBackend(int& argc, char** argv) {
  return std::make_unique<QtBackend>(argc, argv);
}

}  // namespace ui::qt

#pragma once
// The Qt backend for code that must not see any Qt type.
#include <memory>

#include "ui/backend.h"

namespace ui::qt {

// `argc` must outlive the backend (Qt keeps a reference to it).
std::unique_ptr<Backend> CreateBackend(int& argc, char** argv);

}  // namespace ui::qt

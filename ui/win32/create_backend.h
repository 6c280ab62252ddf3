#pragma once
// The Win32 backend for code that must not see any platform header.
#include <memory>

#include "ui/backend.h"

namespace ui::win32 {

std::unique_ptr<Backend> CreateBackend();

}  // namespace ui::win32

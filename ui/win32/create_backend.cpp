/*
 * Makes a Win32Backend and hands it over as a Backend.
 */
#include "ui/win32/create_backend.h"

#include "ui/win32/win32_backend.h"

namespace ui::win32 {

std::unique_ptr<Backend> CreateBackend() { return std::make_unique<Win32Backend>(); }

}  // namespace ui::win32

#pragma once
// The list window on Qt: a table view over a model that asks the source for
// each cell it draws, so a million rows cost nothing until they are seen.
#include <memory>

#include "ui/virtual_list.h"

namespace ui::qt {

// Made by QtBackend::CreateVirtualListWindow.
std::unique_ptr<VirtualListWindow> CreateQtVirtualListWindow(VirtualListSource& source);

}  // namespace ui::qt

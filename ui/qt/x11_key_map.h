#pragma once
// X key symbols of the hot keys as the key codes of the key-name
// table (the Windows virtual-key numbers the hot-key path speaks).
#include <optional>

namespace ui::qt {

// nullopt for every key that is not a hot key.
std::optional<unsigned> HotkeyCodeForKeysym(unsigned long keysym);

}  // namespace ui::qt

// The keys the hook library reports, and the global-atom name each one is
// sent under. Platform-free so the table is also checked natively; the
// numbers are the Windows virtual-key codes (the library checks them against
// <windows.h> when it is built).
#pragma once

#include <array>

namespace hotkeys {

struct HotkeyName {
  unsigned vk;
  const char* name;
};

// WH_KEYBOARD hooks see the generic VK_CONTROL for both Ctrl keys, so the
// left/right codes need no entries.
inline constexpr std::array<HotkeyName, 8> kHotkeyNames{{
    {0x11, "VK_CONTROL"},
    {0x26, "VK_UP"},
    {0x28, "VK_DOWN"},
    {0x25, "VK_LEFT"},
    {0x27, "VK_RIGHT"},
    {0x0D, "VK_RETURN"},
    {0x53, "VK_S"},  // 'S'
    {0x20, "VK_SPACE"},
}};

// The atom name for a reported key, nullptr for every other key.
constexpr const char* HotkeyNameFor(unsigned vk) {
  for (const HotkeyName& entry : kHotkeyNames) {
    if (entry.vk == vk) return entry.name;
  }
  return nullptr;
}

}  // namespace hotkeys

// The keys the hook library reports, and the global-atom name each one is
// sent under. Platform-free so the table is also checked natively; the
// numbers are the Windows virtual-key codes (the library checks them against
// <windows.h> when it is built).
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace hotkeys {

inline constexpr unsigned kVkControl = 0x11;
inline constexpr unsigned kVkUp = 0x26;
inline constexpr unsigned kVkDown = 0x28;
inline constexpr unsigned kVkLeft = 0x25;
inline constexpr unsigned kVkRight = 0x27;
inline constexpr unsigned kVkReturn = 0x0D;
inline constexpr unsigned kVkS = 0x53;  // 'S'
inline constexpr unsigned kVkSpace = 0x20;
// "Heard it": no player we know of takes Insert for itself.
inline constexpr unsigned kVkInsert = 0x2D;
// Turns the other hot keys off and on; always acts.
inline constexpr unsigned kVkScroll = 0x91;

struct HotkeyName {
  unsigned vk;
  const char* name;
  // For the user (the program's --help): the key and what it does.
  const char* key;
  const char* action;
};

// WH_KEYBOARD hooks see the generic VK_CONTROL for both Ctrl keys, so the
// left/right codes need no entries.
inline constexpr std::array<HotkeyName, 10> kHotkeyNames{{
    {kVkControl, "VK_CONTROL", "Ctrl", "sync: the current cue shows again from now"},
    {kVkUp, "VK_UP", "Up", "speed up"},
    {kVkDown, "VK_DOWN", "Down", "slow down"},
    {kVkLeft, "VK_LEFT", "Left", "previous cue"},
    {kVkRight, "VK_RIGHT", "Right", "next cue"},
    {kVkReturn, "VK_RETURN", "Enter", "play"},
    {kVkS, "VK_S", "S", "stop"},
    {kVkSpace, "VK_SPACE", "Space", "pause / resume"},
    {kVkInsert, "VK_INSERT", "Insert",
     "heard it: the line on display, or the next, starts now (again a minute on: the rate too)"},
    {kVkScroll, "VK_SCROLL", "Scroll Lock", "hot keys off / on (this key always acts)"},
}};

// The atom name for a reported key, nullptr for every other key.
constexpr const char* HotkeyNameFor(unsigned vk) {
  for (const HotkeyName& entry : kHotkeyNames) {
    if (entry.vk == vk) return entry.name;
  }
  return nullptr;
}

// The key an atom name stands for; nullopt for any other name (the match is
// exact: atoms ignore case, the panel does not).
constexpr std::optional<unsigned> HotkeyCodeFor(std::string_view name) {
  for (const HotkeyName& entry : kHotkeyNames) {
    if (name == entry.name) return entry.vk;
  }
  return std::nullopt;
}

}  // namespace hotkeys

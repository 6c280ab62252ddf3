/*
 * Maps one X key symbol to a hot key code with a single switch and no state. Symbols that mean the
 * same hot key share a result: s and S, Return and the keypad's Enter, Insert and the keypad's
 * Insert.
 */
#include "ui/qt/x11_key_map.h"

#include <X11/keysym.h>

#include "hook_contract/key_names.h"

namespace ui::qt {

std::optional<unsigned> HotkeyCodeForKeysym(unsigned long keysym) {
  switch (keysym) {
    // Either Ctrl key, as the Windows hook sees both as one.
    case XK_Control_L:
    case XK_Control_R:
      return hotkeys::kVkControl;
    case XK_Up:
      return hotkeys::kVkUp;
    case XK_Down:
      return hotkeys::kVkDown;
    case XK_Left:
      return hotkeys::kVkLeft;
    case XK_Right:
      return hotkeys::kVkRight;
    case XK_Return:
    case XK_KP_Enter:
      return hotkeys::kVkReturn;
    case XK_s:
    case XK_S:
      return hotkeys::kVkS;
    case XK_space:
      return hotkeys::kVkSpace;
    case XK_Insert:
    case XK_KP_Insert:
      return hotkeys::kVkInsert;
    case XK_Scroll_Lock:
      return hotkeys::kVkScroll;
    default:
      return std::nullopt;
  }
}

}  // namespace ui::qt

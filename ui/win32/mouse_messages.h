#pragma once
// Which mouse event and button each window mouse message stands for. The
// forms and the seek bar read the same table.
#include <windows.h>

#include <optional>

#include "ui/form.h"
#include "ui/geometry.h"

namespace ui::win32 {

struct MouseMessage {
  MouseEventKind kind;
  MouseButton button;  // kLeft for moves, which carry no button
};

constexpr std::optional<MouseMessage> MouseMessageOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: return MouseMessage{MouseEventKind::kDown, MouseButton::kLeft};
    case WM_RBUTTONDOWN: return MouseMessage{MouseEventKind::kDown, MouseButton::kRight};
    case WM_MBUTTONDOWN: return MouseMessage{MouseEventKind::kDown, MouseButton::kMiddle};
    case WM_LBUTTONDBLCLK: return MouseMessage{MouseEventKind::kDoubleDown, MouseButton::kLeft};
    case WM_RBUTTONDBLCLK: return MouseMessage{MouseEventKind::kDoubleDown, MouseButton::kRight};
    case WM_MBUTTONDBLCLK: return MouseMessage{MouseEventKind::kDoubleDown, MouseButton::kMiddle};
    case WM_MOUSEMOVE: return MouseMessage{MouseEventKind::kMove, MouseButton::kLeft};
    case WM_LBUTTONUP: return MouseMessage{MouseEventKind::kUp, MouseButton::kLeft};
    case WM_RBUTTONUP: return MouseMessage{MouseEventKind::kUp, MouseButton::kRight};
    case WM_MBUTTONUP: return MouseMessage{MouseEventKind::kUp, MouseButton::kMiddle};
    default: return std::nullopt;
  }
}

}  // namespace ui::win32

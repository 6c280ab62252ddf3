#pragma once
// A window's pixels as it paints itself when asked to print, as the cue
// pixel checks read them (Wine shows neither a colour key nor a window
// region on the screen).
#include <windows.h>

#include <cstdint>

#include "tests/support/cue_pixels.h"
#include "tests/support/win32/window_capture.h"

namespace telvora::testing {

inline cue_pixels::Grab PrintedGrab(HWND window) {
  const WindowCapture shot = WindowCapture::Printed(window);
  cue_pixels::Grab grab;
  grab.width = shot.width();
  grab.height = shot.height();
  grab.pixels.reserve(static_cast<size_t>(shot.width()) * shot.height());
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const ui::Color c = shot.At(x, y);
      grab.pixels.push_back(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
    }
  }
  return grab;
}

}  // namespace telvora::testing

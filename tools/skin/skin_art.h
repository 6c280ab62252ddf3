#pragma once
// The control panel's face. One control may be drawn hovered or pressed; the
// feedback pictures are cut from such variants, so they match the face.
#include "tools/skin/raster.h"

namespace telvora::skin {

enum class Control {
  kNone,
  kPlay, kPause, kStop, kClose, kOpen,
  kPrevious, kSync, kNext, kSpeedUp, kSpeedDown,
  kFpsUp, kFpsDown, kHoldUp, kHoldDown, kDelayUp, kDelayDown, kFontUp, kFontDown,
};

enum class Look { kNormal, kHover, kPressed };

struct Highlight {
  Control control = Control::kNone;
  Look look = Look::kNormal;
};

Canvas DrawSkin(Highlight highlight = {});

}  // namespace telvora::skin

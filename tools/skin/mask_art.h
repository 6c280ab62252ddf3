#pragma once
// The panel's outline picture: white for the metal parts, red for the
// screen, black for what is cut away, grey where edges are smoothed.
#include "tools/skin/raster.h"

namespace telvora::skin {

Picture DrawMask();

}  // namespace telvora::skin

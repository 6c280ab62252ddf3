#pragma once
// The program icon: a red tile holding a small screen with a subtitle.
#include <string>
#include <vector>

#include "tools/skin/image_files.h"

namespace telvora::skin {

// 32 x 32 and 16 x 16, largest first, for the ICO.
std::vector<IconImage> DrawIcons();
// One size from 32 px up (the desktop's icon theme).
IconImage DrawIconOfSize(int size);
// The same drawing as scalable vectors, without the bevel's shading.
std::string IconSvg();

}  // namespace telvora::skin

#pragma once
// The program icon: a red tile holding a small screen with a subtitle.
#include <vector>

#include "tools/skin/image_files.h"

namespace telvora::skin {

// 32 x 32 and 16 x 16, largest first.
std::vector<IconImage> DrawIcons();

}  // namespace telvora::skin

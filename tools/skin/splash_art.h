#pragma once
// The start-up picture: the program's name as a logo over a strip of film
// with subtitles, between a light header and footer that carry buttons and
// the credit line.
#include "tools/skin/raster.h"

namespace telvora::skin {

inline constexpr int kSplashWidth = 456;
inline constexpr int kSplashHeight = 361;

Picture DrawSplash();

}  // namespace telvora::skin

#pragma once
// Where the parts of the control panel sit, in panel pixels. The mask and the
// skin are both drawn from these, so the outline and the picture agree, and
// the buttons sit under the hot spots the panel places over them.
#include "tools/skin/shape.h"

namespace telvora::skin::layout {

inline constexpr int kPanelWidth = 413;
inline constexpr int kPanelHeight = 253;
inline constexpr int kMaskWidth = 414;

struct Oval {
  Vec2 centre;
  double radius_x = 0;
  double radius_y = 0;
};

// The metal frame and the screen it holds.
inline constexpr Box kFrame{52, 37, 347, 196};
inline constexpr Box kScreen{58, 46, 340, 191};
// The one-pixel seam between the frame and the bottom bar.
inline constexpr Box kSeam{55, 196, 344, 197};
inline constexpr Box kBottomBar{54, 206, 344, 239};
inline constexpr double kBottomBarRadius = 9;

// The close button housing: a dome over the frame and a plate below it.
inline constexpr Oval kCloseDome{{198.5, 37}, 12.5, 9};
inline constexpr Box kClosePlate{163, 46, 235, 72};
inline constexpr double kClosePlateRadius = 6;
inline constexpr Vec2 kCloseCentre{198.5, 42};
inline constexpr double kCloseRadius = 9.5;

// The round navigation pad: four keys on a ring around the sync button.
inline constexpr Oval kNavDisc{{61, 49.5}, 31, 30.5};
inline constexpr Vec2 kNavRingCentre{62, 52.5};
inline constexpr double kNavDishRadius = 26;
inline constexpr Vec2 kNavDishCentre{61.5, 51.5};
inline constexpr double kNavKeyInner = 15.6;
inline constexpr double kNavKeyOuter = 24;
inline constexpr double kNavKeyHalfAngle = 38;  // degrees either side of the key's axis
inline constexpr Vec2 kSyncCentre{61.5, 52.5};
inline constexpr double kSyncRadius = 11;

// The oval transport pad and its three round buttons.
inline constexpr Oval kTransportPad{{318.5, 45}, 54.5, 22};
inline constexpr Vec2 kStopCentre{289.5, 44};
inline constexpr Vec2 kPauseCentre{319.5, 43.5};
inline constexpr Vec2 kPlayCentre{352.5, 43.5};
inline constexpr double kTransportButtonRadius = 11.5;

// The arrow keys of the bottom bar, and the open button between them.
inline constexpr Box kFpsUpKey{81, 212, 112, 222.5};
inline constexpr Box kFpsDownKey{81, 224, 112, 234};
inline constexpr Box kHoldUpKey{130.5, 211, 161.5, 221.5};
inline constexpr Box kHoldDownKey{130.5, 225, 161.5, 235};
inline constexpr Box kDelayUpKey{232.5, 211, 263.5, 221.5};
inline constexpr Box kDelayDownKey{232.5, 225, 263.5, 235};
inline constexpr Box kFontUpKey{285.5, 211, 316.5, 221.5};
inline constexpr Box kFontDownKey{285.5, 223, 316.5, 233};
inline constexpr Box kOpenKey{182.5, 215.5, 217.5, 232.5};
inline constexpr double kKeyRadius = 3.5;

}  // namespace telvora::skin::layout

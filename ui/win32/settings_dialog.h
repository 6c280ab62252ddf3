#pragma once
// The settings window's controls on Windows, by their dialog ids: the
// window's own code and its tests find them so.
#include <windows.h>

namespace ui::win32::settings_ids {

inline constexpr int kFace = 1001;
inline constexpr int kSize = 1002;
inline constexpr int kBold = 1003;
inline constexpr int kItalic = 1004;
inline constexpr int kColour = 1005;
inline constexpr int kOutlineColour = 1006;
inline constexpr int kOutlineWidth = 1007;
inline constexpr int kShadowOffset = 1008;
inline constexpr int kShadowColour = 1009;
inline constexpr int kBoxColour = 1010;
inline constexpr int kBoxOpacity = 1011;
inline constexpr int kPosition = 1012;
inline constexpr int kMargin = 1013;
inline constexpr int kWidth = 1014;
inline constexpr int kAlignment = 1015;
inline constexpr int kLineSpacing = 1016;
inline constexpr int kIgnoreStyling = 1017;
inline constexpr int kRememberSync = 1018;
inline constexpr int kReset = 1019;
inline constexpr int kSecondBelow = 1020;
// OK and Cancel are IDOK and IDCANCEL, so Enter and Esc reach them.

}  // namespace ui::win32::settings_ids

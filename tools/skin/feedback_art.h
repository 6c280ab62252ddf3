#pragma once
// The hover and pressed pictures the panel lays over its buttons. Each is cut
// from the skin drawn with that one button lit, at the spot the panel shows
// it, so it lines up with the skin pixel for pixel.
#include <string_view>
#include <vector>

#include "tools/skin/skin_art.h"

namespace telvora::skin {

struct FeedbackPlace {
  std::string_view name;
  Control control;
  Look look;
  int left;
  int top;
  int width;
  int height;
  // The panel leaves out the colour of the bottom-left pixel of these.
  bool transparent;
};

inline constexpr FeedbackPlace kFeedbackPlaces[] = {
    {"Play0", Control::kPlay, Look::kHover, 346, 37, 13, 12, true},
    {"Play1", Control::kPlay, Look::kPressed, 338, 28, 30, 30, true},
    {"Pausa0", Control::kPause, Look::kHover, 312, 36, 15, 15, false},
    {"Pausa1", Control::kPause, Look::kPressed, 301, 28, 37, 32, false},
    {"Stop0", Control::kStop, Look::kHover, 283, 38, 13, 12, false},
    {"Stop1", Control::kStop, Look::kPressed, 271, 28, 31, 32, true},
    // Shown centred in a 65 x 53 area at (167, 17).
    {"Cerrar1", Control::kClose, Look::kPressed, 167 + (65 - 30) / 2, 17 + (53 - 28) / 2, 30, 28, false},
    {"Abrir1", Control::kOpen, Look::kPressed, 179, 212, 42, 24, false},
    {"Ant1", Control::kPrevious, Look::kPressed, 34, 34, 16, 36, true},
    {"Sig1", Control::kNext, Look::kPressed, 74, 35, 15, 35, true},
    {"Sincro1", Control::kSync, Look::kPressed, 43, 36, 34, 33, true},
    {"AcelUp1", Control::kSpeedUp, Look::kPressed, 43, 25, 36, 16, true},
    {"AcelDown1", Control::kSpeedDown, Look::kPressed, 43, 64, 36, 15, true},
    {"FPSUp1", Control::kFpsUp, Look::kPressed, 80, 211, 33, 13, false},
    {"FPSDw1", Control::kFpsDown, Look::kPressed, 80, 223, 35, 12, false},
    {"HoldUp1", Control::kHoldUp, Look::kPressed, 130, 210, 33, 13, true},
    {"HoldDown1", Control::kHoldDown, Look::kPressed, 129, 224, 35, 12, true},
    {"DelayUp1", Control::kDelayUp, Look::kPressed, 232, 210, 33, 13, true},
    {"DelayDown1", Control::kDelayDown, Look::kPressed, 231, 224, 35, 12, true},
    {"FontUp1", Control::kFontUp, Look::kPressed, 285, 210, 33, 13, true},
    {"FontDown1", Control::kFontDown, Look::kPressed, 284, 222, 35, 12, true},
};

struct Feedback {
  const FeedbackPlace* place;
  Picture picture;
  // Pixels of the lit look that fall outside the picture (should be none).
  int spilled_pixels = 0;
};

// Throws std::runtime_error when a picture cannot be made to work (no free
// key colour, or the lit look reaches the bottom-left pixel).
std::vector<Feedback> DrawFeedback(const Picture& skin);

}  // namespace telvora::skin

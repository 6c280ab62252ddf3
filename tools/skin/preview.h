#pragma once
// Pictures for looking at the art, not shipped: the skin cut to the mask's
// outline, bare and with every feedback picture laid on top.
#include <vector>

#include "tools/skin/feedback_art.h"

namespace telvora::skin {

Picture CutToMask(const Picture& skin, const Picture& mask);
Picture WithFeedback(const Picture& skin, const std::vector<Feedback>& feedback);

}  // namespace telvora::skin

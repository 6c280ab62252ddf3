/*
 * Works on a copy of the skin: one function whitens what the mask leaves out, the other lays the
 * feedback pictures over it in list order.
 */
#include "tools/skin/preview.h"

namespace telvora::skin {

Picture CutToMask(const Picture& skin, const Picture& mask) {
  Picture out = skin;
  for (int y = 0; y < skin.height; ++y) {
    for (int x = 0; x < skin.width; ++x) {
      const Pixel& m = mask.At(x, y);
      const bool white = m.r >= 148 && m.g >= 148 && m.b >= 148;
      // For example, (255, 160, 100) counts as red and is kept, while (200, 210, 100) is neither
      // and turns white.
      const bool red = !white && m.r >= 148 && m.g <= 200 && m.b <= 200;
      if (!white && !red) out.At(x, y) = {255, 255, 255};
    }
  }
  return out;
}

Picture WithFeedback(const Picture& skin, const std::vector<Feedback>& feedback) {
  Picture out = skin;
  for (const Feedback& f : feedback) {
    const Picture& p = f.picture;
    // The bottom-left pixel sets the see-through colour, so a transparent picture must show its
    // background there.
    const Pixel key = p.At(0, p.height - 1);
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (f.place->transparent && p.At(x, y) == key) continue;
        out.At(f.place->left + x, f.place->top + y) = p.At(x, y);
      }
    }
  }
  return out;
}

}  // namespace telvora::skin

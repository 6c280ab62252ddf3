/*
 * Cuts one picture per entry of kFeedbackPlaces out of a skin drawn with that control lit.
 * Matching pixels in transparent entries become a key colour; other entries are plain crops.
 * Comparisons are exact, so the skin passed in must be quantized and as large as the drawn one.
 */
#include "tools/skin/feedback_art.h"

#include <stdexcept>
#include <string>

namespace telvora::skin {
namespace {

// Candidates for the left-out colour; the first one the picture does not
// otherwise use wins.
constexpr Pixel kKeyColours[] = {{255, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 0, 254}};

bool Inside(const FeedbackPlace& place, int x, int y) {
  return x >= place.left && x < place.left + place.width && y >= place.top && y < place.top + place.height;
}

Picture KeyedOut(const FeedbackPlace& place, const Picture& lit, const Picture& skin) {
  Picture out = lit.Cropped(place.left, place.top, place.width, place.height);
  const Picture under = skin.Cropped(place.left, place.top, place.width, place.height);
  // The bottom-left pixel names the colour to leave out, so it must match the skin here for the
  // loop below to turn it into the key.
  if (out.At(0, place.height - 1) != under.At(0, place.height - 1)) {
    throw std::runtime_error(std::string(place.name) + ": the lit look reaches the bottom-left pixel");
  }
  for (const Pixel& key : kKeyColours) {
    bool used = false;
    for (size_t i = 0; i < out.pixels.size() && !used; ++i) {
      // A key colour found only where both pictures agree is still free, since those pixels are
      // overwritten with the key anyway.
      used = out.pixels[i] != under.pixels[i] && out.pixels[i] == key;
    }
    if (used) continue;
    // Where the lit look matches the skin the panel may as well show the skin.
    for (size_t i = 0; i < out.pixels.size(); ++i) {
      if (out.pixels[i] == under.pixels[i]) out.pixels[i] = key;
    }
    return out;
  }
  throw std::runtime_error(std::string(place.name) + ": no free key colour");
}

}  // namespace

std::vector<Feedback> DrawFeedback(const Picture& skin) {
  std::vector<Feedback> result;
  for (const FeedbackPlace& place : kFeedbackPlaces) {
    const Picture lit = DrawSkin({place.control, place.look}).Quantized();
    Feedback feedback{&place, {}, 0};
    for (int y = 0; y < lit.height; ++y) {
      for (int x = 0; x < lit.width; ++x) {
        // Counts lit pixels the crop would lose; the count is reported to the caller, not treated
        // as an error.
        if (lit.At(x, y) != skin.At(x, y) && !Inside(place, x, y)) ++feedback.spilled_pixels;
      }
    }
    feedback.picture = place.transparent ? KeyedOut(place, lit, skin)
                                        : lit.Cropped(place.left, place.top, place.width, place.height);
    result.push_back(std::move(feedback));
  }
  return result;
}

}  // namespace telvora::skin

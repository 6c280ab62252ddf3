/*
 * Checks the pictures compiled into the program against the layout that uses them. The first tests
 * fix each picture's size, that it is decoded once, and that files and ids pair up. The feedback
 * tests then lay each picture over the skin at its place in `kFeedback` and compare pixel by
 * pixel, with one rule for pictures that leave a colour out and another for opaque patches. The
 * last two measure whether the skin and the splash are light and even enough to carry text and
 * buttons.
 */
#include "resources/pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "resources/embedded_pictures.h"

namespace telvora {
namespace {

using ui::Bitmap;
using ui::Color;

std::string NameOf(PictureId id) { return std::string(PictureFileName(id)); }

// The weights add up to 1, so the result stays within 0 to 255 and a grey keeps its own value:
// 200, 200, 200 gives 200.
double Luminance(Color c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

TEST(Pictures, EachDecodesAtItsSize) {
  struct Case {
    PictureId id;
    int width;
    int height;
  };
  const Case cases[] = {
      {PictureId::kSkin, 413, 253},     {PictureId::kMask, 414, 253},      {PictureId::kSplash, 456, 361},
      {PictureId::kPlay0, 13, 12},      {PictureId::kPlay1, 30, 30},       {PictureId::kPausa0, 15, 15},
      {PictureId::kPausa1, 37, 32},     {PictureId::kStop0, 13, 12},       {PictureId::kStop1, 31, 32},
      {PictureId::kCerrar1, 30, 28},    {PictureId::kAbrir1, 42, 24},      {PictureId::kAnt1, 16, 36},
      {PictureId::kSig1, 15, 35},       {PictureId::kSincro1, 34, 33},     {PictureId::kAcelUp1, 36, 16},
      {PictureId::kAcelDown1, 36, 15}, {PictureId::kFPSUp1, 33, 13},      {PictureId::kFPSDw1, 35, 12},
      {PictureId::kHoldUp1, 33, 13},    {PictureId::kHoldDown1, 35, 12},   {PictureId::kDelayUp1, 33, 13},
      {PictureId::kDelayDown1, 35, 12}, {PictureId::kFontUp1, 33, 13},     {PictureId::kFontDown1, 35, 12},
  };
  // An id added to `kAllPictures` without a row above stops the test here, before its size could
  // go unchecked.
  ASSERT_EQ(std::size(cases), kAllPictures.size());
  for (const Case& c : cases) {
    const Bitmap& picture = Picture(c.id);
    EXPECT_EQ(picture.width(), c.width) << NameOf(c.id);
    EXPECT_EQ(picture.height(), c.height) << NameOf(c.id);
  }
}

TEST(Pictures, AreDecodedOnceAndKept) {
  // Compares addresses, not pixels: decoding again into a second, equal bitmap would fail.
  EXPECT_EQ(&Picture(PictureId::kSkin), &Picture(PictureId::kSkin));
}

TEST(Pictures, EveryCompiledInFileHasAnId) {
  for (const EmbeddedPicture& file : EmbeddedPictures()) {
    bool named = false;
    for (PictureId id : kAllPictures) named = named || PictureFileName(id) == file.file_name;
    EXPECT_TRUE(named) << file.file_name;
  }
  // The loop finds files without an id; the equal counts also catch an id left without a file.
  EXPECT_EQ(EmbeddedPictures().size(), kAllPictures.size());
}

// Where the panel shows each feedback picture, and whether it leaves out
// the colour of its bottom-left pixel.
struct Placed {
  PictureId id;
  int left;
  int top;
  bool transparent;
};
// Places are in skin pixels, so pixel (x, y) of a picture lies over (left + x, top + y) of the
// skin.
const Placed kFeedback[] = {
    {PictureId::kPlay0, 346, 37, true},     {PictureId::kPlay1, 338, 28, true},
    {PictureId::kPausa0, 312, 36, false},   {PictureId::kPausa1, 301, 28, false},
    {PictureId::kStop0, 283, 38, false},    {PictureId::kStop1, 271, 28, true},
    {PictureId::kCerrar1, 184, 29, false},  {PictureId::kAbrir1, 179, 212, false},
    {PictureId::kAnt1, 34, 34, true},       {PictureId::kSig1, 74, 35, true},
    {PictureId::kSincro1, 43, 36, true},    {PictureId::kAcelUp1, 43, 25, true},
    {PictureId::kAcelDown1, 43, 64, true},  {PictureId::kFPSUp1, 80, 211, false},
    {PictureId::kFPSDw1, 80, 223, false},   {PictureId::kHoldUp1, 130, 210, true},
    {PictureId::kHoldDown1, 129, 224, true}, {PictureId::kDelayUp1, 232, 210, true},
    {PictureId::kDelayDown1, 231, 224, true}, {PictureId::kFontUp1, 285, 210, true},
    {PictureId::kFontDown1, 284, 222, true},
};

TEST(FeedbackPictures, TransparentOnesShowSomethingOverAKeyTheSkinNeverUses) {
  const Bitmap& skin = Picture(PictureId::kSkin);
  for (const Placed& f : kFeedback) {
    if (!f.transparent) continue;
    const Bitmap& p = Picture(f.id);
    const Color key = p.At(0, p.height() - 1);
    int keyed = 0;
    int changed = 0;
    for (int y = 0; y < p.height(); ++y) {
      for (int x = 0; x < p.width(); ++x) {
        if (p.At(x, y) == key) {
          ++keyed;
        } else if (p.At(x, y) != skin.At(f.left + x, f.top + y)) {
          ++changed;
        }
      }
    }
    // The corner pixel that supplies the key counts as one, so more than 1 means that some other
    // pixel is left out as well.
    EXPECT_GT(keyed, 1) << NameOf(f.id);
    EXPECT_GT(changed, 10) << NameOf(f.id);
    int key_in_skin = 0;
    for (int y = 0; y < skin.height(); ++y) {
      for (int x = 0; x < skin.width(); ++x) key_in_skin += skin.At(x, y) == key ? 1 : 0;
    }
    // With the key absent from the skin, a picture pixel that repeats a skin colour can't be
    // mistaken for a hole.
    EXPECT_EQ(key_in_skin, 0) << NameOf(f.id);
  }
}

TEST(FeedbackPictures, OpaqueOnesMatchTheSkinAlongTheirEdges) {
  const Bitmap& skin = Picture(PictureId::kSkin);
  for (const Placed& f : kFeedback) {
    if (f.transparent) continue;
    const Bitmap& p = Picture(f.id);
    double difference = 0;
    int edge_pixels = 0;
    int changed_inside = 0;
    for (int y = 0; y < p.height(); ++y) {
      for (int x = 0; x < p.width(); ++x) {
        const Color a = p.At(x, y);
        const Color b = skin.At(f.left + x, f.top + y);
        // The border is one pixel wide, and a corner counts once. A 15 x 15 picture has 225 - 169
        // = 56 edge pixels, so its summed channel differences must stay under 224.
        if (x == 0 || y == 0 || x == p.width() - 1 || y == p.height() - 1) {
          difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
          ++edge_pixels;
        } else if (a != b) {
          ++changed_inside;
        }
      }
    }
    // A patch cut from the wrong place, or drawn on its own, differs by far more.
    EXPECT_LT(difference / edge_pixels, 4.0) << NameOf(f.id);
    // Guards against a patch that merely repeats the skin and so would show no feedback.
    EXPECT_GT(changed_inside, 10) << NameOf(f.id);
  }
}

// Contrast of maroon text on `c`, as the web's accessibility guidelines
// measure it (4.5 and more reads well).
double ContrastWithMaroon(Color c) {
  const auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double background = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  // Maroon is 128, 0, 0, so only red contributes: about 0.046. White behind it then gives 1.05 /
  // 0.096, about 10.9, while black gives about 0.5 and fails.
  const double maroon = 0.2126 * linear(128);
  return (background + 0.05) / (maroon + 0.05);
}

TEST(SkinPicture, MaroonReadOutsStandOutOnTheScreen) {
  const Bitmap& skin = Picture(PictureId::kSkin);
  // The read-out area, less the frame's inner edge and the parts the pads
  // and the close plate cover, with the shadows they cast (4 pixels).
  for (int y = 55; y <= 180; ++y) {
    for (int x = 72; x <= 336; ++x) {
      // The 4 pixels widen the boxes only to the right and downwards, the sides on which the
      // shadows fall.
      const bool covered = (x <= 91 + 4 && y <= 79 + 4) || (x >= 163 && x <= 234 + 4 && y <= 71 + 4) ||
                           (x >= 264 && y <= 66 + 4);
      if (covered) continue;
      // ASSERT ends the test at the first bad pixel; the area holds 265 x 126 of them, and each
      // could otherwise report its own failure.
      ASSERT_GE(ContrastWithMaroon(skin.At(x, y)), 4.5) << x << "," << y;
    }
  }
}

TEST(SplashPicture, LeavesCalmLightStripsForButtonsAndCredits) {
  const Bitmap& splash = Picture(PictureId::kSplash);
  struct Strip {
    const char* name;
    int left, top, right, bottom;
  };
  const Strip strips[] = {{"top", 8, 5, 297, 22}, {"bottom", 8, 336, 300, 358}, {"credit", 290, 336, 320, 358}};
  for (const Strip& s : strips) {
    // Starting from the opposite ends of the range lets the first pixel set both values.
    double lowest = 255;
    double highest = 0;
    for (int y = s.top; y <= s.bottom; ++y) {
      for (int x = s.left; x <= s.right; ++x) {
        const double l = Luminance(splash.At(x, y));
        lowest = std::min(lowest, l);
        highest = std::max(highest, l);
      }
    }
    EXPECT_GT(lowest, 170.0) << s.name;
    // Brightness alone is not enough: a strip running from 175 to 250 passes the line above but is
    // too uneven here.
    EXPECT_LT(highest - lowest, 30.0) << s.name;
  }
}

}  // namespace
}  // namespace telvora

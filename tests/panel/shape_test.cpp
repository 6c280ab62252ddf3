/*
 * Checks the path from a mask picture to the outline of the window. `MaskRows` holds the picture's
 * rows, `ClassifyMaskPixel` sorts a pixel into white, red or none, `ScanRun` joins neighbours of
 * one class, and `WindowShapeRects` turns the white and red runs into rectangles. Small masks
 * written as text pin down each step and its limits. The panel's own mask is then compared with
 * the layout of its parts, and finally `ScaleMask` is checked on both kinds.
 */
#include "panel/window_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/pictures.h"
#include "base/failure.h"
#include "ui/scaling.h"

namespace telvora {
namespace {

using ui::Color;
using ui::Rect;

// Masks written as text, one character per pixel: W white, R red, g grey
// (cut away), . black.
MaskRows MaskFromText(const std::vector<std::string>& rows) {
  // The first row sets the width, so every other row must be at least as long. An empty list gives
  // a picture of 0 x 0, which the "no mask" case relies on.
  const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  ui::Bitmap picture(width, static_cast<int>(rows.size()));
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < width; ++x) {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      // Grey and black differ in colour but both classify as none, so a text mask can show that a
      // run passes from one to the other unbroken. A character other than W, R or g becomes black.
      picture.Set(x, y, c == 'W' ? Color{255, 255, 255} : c == 'R' ? Color{255, 0, 0}
                                   : c == 'g' ? Color{120, 120, 120} : Color{0, 0, 0});
    }
  }
  return MaskRows::FromBitmap(picture);
}

MaskRows OnePixel(Color c) {
  ui::Bitmap picture(1, 1, c);
  return MaskRows::FromBitmap(picture);
}

// Turns a class into a word, so that a failed comparison prints "red" and not a number.
const char* Name(MaskClass c) {
  switch (c) {
    case MaskClass::kWhite: return "white";
    case MaskClass::kRed: return "red";
    case MaskClass::kNone: return "none";
  }
  return "?";
}

TEST(ClassifyMaskPixel, SortsColoursByThresholdsWhiteFirst) {
  struct Case {
    Color colour;
    MaskClass expected;
  };
  // The rows sit on both sides of each limit. White needs all three channels at 148 or more; red
  // needs red at 148 or more with green and blue at 200 or less. White is tested first, which
  // settles 255, 200, 200, a colour that meets both rules.
  const Case cases[] = {
      {{255, 255, 255}, MaskClass::kWhite},
      {{148, 148, 148}, MaskClass::kWhite},
      {{147, 148, 148}, MaskClass::kNone},   // too dark for either
      {{148, 147, 148}, MaskClass::kRed},    // not white, so the red test decides
      {{148, 148, 147}, MaskClass::kRed},
      {{255, 200, 200}, MaskClass::kWhite},  // pink passes both tests: white wins
      {{255, 0, 0}, MaskClass::kRed},
      {{255, 200, 147}, MaskClass::kRed},
      {{255, 201, 147}, MaskClass::kNone},
      {{255, 147, 201}, MaskClass::kNone},
      {{180, 140, 140}, MaskClass::kRed},    // the seam colour of the panel mask
      {{147, 0, 0}, MaskClass::kNone},
      {{120, 120, 120}, MaskClass::kNone},
      {{0, 0, 0}, MaskClass::kNone},
  };
  for (const Case& c : cases) {
    // The right side is made a `std::string` so that the text is compared; two `const char*` would
    // compare as addresses.
    EXPECT_EQ(Name(ClassifyMaskPixel(OnePixel(c.colour), 0, 0)), std::string(Name(c.expected)))
        << "colour " << int{c.colour.r} << "," << int{c.colour.g} << "," << int{c.colour.b};
  }
}

TEST(ClassifyMaskPixel, OutsideTheMaskIsNone) {
  const MaskRows mask = MaskFromText({"WRW", "WWW"});
  // The row comes before the column, so this is the first column past a mask 3 pixels wide; the
  // next two lines leave it above and below.
  EXPECT_EQ(ClassifyMaskPixel(mask, 0, 3), MaskClass::kNone);
  EXPECT_EQ(ClassifyMaskPixel(mask, -1, 0), MaskClass::kNone);
  EXPECT_EQ(ClassifyMaskPixel(mask, 2, 0), MaskClass::kNone);
  EXPECT_EQ(ClassifyMaskPixel(MaskRows{}, 0, 0), MaskClass::kNone);
}

TEST(ClassifyMaskPixel, ColumnIsTakenAsSixteenBits) {
  const MaskRows mask = MaskFromText({"WR."});
  // Only the low 16 bits count: 0x10000 becomes column 0 and 0x10001 column 1, while 0xFFFF stays
  // 65535, far past the last column.
  EXPECT_EQ(ClassifyMaskPixel(mask, 0, 0x10000U), MaskClass::kWhite);
  EXPECT_EQ(ClassifyMaskPixel(mask, 0, 0x10001U), MaskClass::kRed);
  EXPECT_EQ(ClassifyMaskPixel(mask, 0, 0xFFFFU), MaskClass::kNone);
}

TEST(MaskRows, ReadsBottomUpBmpIntoPaddedTopFirstRows) {
  // 2 x 2, 24 bits, stored bottom row first with two padding bytes a row.
  std::vector<uint8_t> file = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                               40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                               16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // A BMP stores a pixel as blue, green, red, so 0, 0, 255 is red. Two pixels take 6 bytes, and a
  // row is filled up to a multiple of 4, hence 8.
  const std::vector<uint8_t> bottom_row = {0, 0, 255, 0, 0, 0, 0, 0};          // red, black
  const std::vector<uint8_t> top_row = {255, 255, 255, 10, 20, 30, 0, 0};     // white, dark
  file.insert(file.end(), bottom_row.begin(), bottom_row.end());
  file.insert(file.end(), top_row.begin(), top_row.end());

  const MaskRows mask = MaskRows::FromBmp(file);
  ASSERT_EQ(mask.width, 2);
  ASSERT_EQ(mask.height, 2);
  EXPECT_EQ(mask.Stride(), 8u);
  // The two rows have changed places, but within a row the bytes keep the file's order, blue
  // first, with the padding at the end.
  EXPECT_EQ(mask.bytes, (std::vector<uint8_t>{255, 255, 255, 10, 20, 30, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ClassifyMaskPixel(mask, 0, 0), MaskClass::kWhite);
  EXPECT_EQ(ClassifyMaskPixel(mask, 1, 0), MaskClass::kRed);
  EXPECT_EQ(ClassifyMaskPixel(mask, 1, 1), MaskClass::kNone);
}

// A BMP file image: 54 bytes of header, then `pixel_rows` as stored.
static std::vector<uint8_t> BmpFile(int width, int height_field, int bits, const std::vector<uint8_t>& pixel_rows) {
  // Fields not set below stay 0, which for the compression field means plain, uncompressed rows.
  std::vector<uint8_t> file(54, 0);
  const auto put32 = [&](size_t at, uint32_t v) {
    // Writes the lowest byte first, as the format demands: 54 becomes 54, 0, 0, 0.
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(54 + pixel_rows.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  // A negative height marks rows stored from the top. The cast keeps its bit pattern, so -2 is
  // written as FE FF FF FF.
  put32(22, static_cast<uint32_t>(height_field));
  file[26] = 1;
  file[28] = static_cast<uint8_t>(bits);
  // The rows are copied as they are, so the caller must supply them in file order with their
  // padding included.
  file.insert(file.end(), pixel_rows.begin(), pixel_rows.end());
  return file;
}

// Read straight from the file's rows, the mask is what the decoded picture
// gives, byte for byte, padding included.
TEST(MaskRows, ReadFromTheFileIsTheMaskOfTheDecodedPicture) {
  // Each case strains the direct reader differently. In the 24-bit file the 9s are padding bytes,
  // which a plain copy of whole rows would carry into the mask. In the 32-bit file the fourth byte
  // of each pixel must be dropped and the rows must not be turned over.
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"the panel's own", std::vector<uint8_t>(MaskBmpBytes().begin(), MaskBmpBytes().end())},
      {"24 bits, padding bytes set", BmpFile(1, 2, 24, {1, 2, 3, 9, 4, 5, 6, 9})},
      {"32 bits, top row first", BmpFile(2, -2, 32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})},
  };
  for (const auto& c : cases) {
    const MaskRows read = MaskRows::FromBmp(c.file);
    const MaskRows decoded = MaskRows::FromBitmap(ui::Bitmap::FromBmp(c.file, "mask"));
    EXPECT_EQ(read.width, decoded.width) << c.name;
    EXPECT_EQ(read.height, decoded.height) << c.name;
    EXPECT_EQ(read.bytes, decoded.bytes) << c.name;
  }
}

TEST(MaskRows, RejectsAFileThatIsNotABitmap) {
  // At 60 bytes this is longer than the 54 bytes of the headers, so a check for a file that is too
  // short would not be enough to refuse it.
  const std::vector<uint8_t> junk(60, 'x');
  EXPECT_THROW(MaskRows::FromBmp(junk), base::Failure);
}

TEST(ScanRun, RunsToTheLastPixelOfTheSameClassWithinTheWidth) {
  const MaskRows mask = MaskFromText({"WWRRR.gW"});
  struct Case {
    unsigned x;
    unsigned width;
    unsigned end;
    MaskClass cls;
  };
  // `end` is the last pixel of the run, not the one after it: from x = 2 the red run covers 2, 3
  // and 4 and ends at 4. It is never below x here, so a caller that continues at `end` + 1 moves
  // forward each time.
  const Case cases[] = {
      {0, 8, 1, MaskClass::kWhite},
      {1, 8, 1, MaskClass::kWhite},
      {2, 8, 4, MaskClass::kRed},
      {2, 4, 3, MaskClass::kRed},     // stops at the window's edge
      {5, 8, 6, MaskClass::kNone},    // black and grey are both cut away
      {7, 8, 7, MaskClass::kWhite},
      {7, 12, 7, MaskClass::kWhite},  // the window is wider than the mask...
      {8, 12, 11, MaskClass::kNone},  // ...and past the mask everything is none
      {9, 12, 11, MaskClass::kNone},
      {14, 12, 14, MaskClass::kNone}, // starting beyond the width: a run of one
  };
  for (const Case& c : cases) {
    const MaskRun run = ScanRun(mask, 0, c.x, c.width);
    EXPECT_EQ(run.end, c.end) << "x " << c.x << " width " << c.width;
    EXPECT_EQ(run.cls, c.cls) << "x " << c.x << " width " << c.width;
  }
}

TEST(WindowShapeRects, OneRectanglePerRunOfKeptPixels) {
  struct Case {
    const char* name;
    std::vector<std::string> mask;
    int width;
    int height;
    std::vector<Rect> expected;
  };
  // Expected rectangles are {left, top, width, height}, from top to bottom and left to right; the
  // comparison of vectors depends on that order. Row 1 of the mixed mask, "RRWW.", gives {0, 1, 2,
  // 1} for red and {2, 1, 2, 1} for white, while the row of dots gives nothing. Pixels of the
  // window beyond the mask count as none and are cut away too.
  const Case cases[] = {
      {"one all-white row", {"WWWWW"}, 5, 1, {{0, 0, 5, 1}}},
      {"white beside red stays two runs", {"WWRR"}, 4, 1, {{0, 0, 2, 1}, {2, 0, 2, 1}}},
      {"mixed rows",
       {"WW..R", "RRWW.", ".....", "WRWRW", "gWWg."},
       5, 5,
       {{0, 0, 2, 1}, {4, 0, 1, 1}, {0, 1, 2, 1}, {2, 1, 2, 1}, {0, 3, 1, 1}, {1, 3, 1, 1}, {2, 3, 1, 1},
        {3, 3, 1, 1}, {4, 3, 1, 1}, {1, 4, 2, 1}}},
      {"window wider than the mask", {"WWW"}, 5, 1, {{0, 0, 3, 1}}},
      {"window narrower than the mask", {"WWWWW"}, 3, 1, {{0, 0, 3, 1}}},
      {"window taller than the mask", {".W"}, 2, 3, {{1, 0, 1, 1}}},
      {"nothing kept", {"..g", "g.."}, 3, 2, {}},
      {"no mask", {}, 4, 2, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowShapeRects(MaskFromText(c.mask), c.width, c.height), c.expected) << c.name;
  }
}

// The panel's own mask, as compiled into the program.
const MaskRows& PanelMask() {
  // Decoded on the first call only; the tests below ask for it again at every pixel they look at.
  static const MaskRows mask = MaskRows::FromBmp(MaskBmpBytes());
  return mask;
}

// One column less than the mask itself, which is 414 wide.
constexpr int kPanelWidth = 413;
constexpr int kPanelHeight = 253;

// Inclusive pixel boxes.
struct Area {
  const char* name;
  int left;
  int top;
  int right;
  int bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Turns a size into the inclusive box used here: "play" at 343, 37 with 17 x 15 covers 343 to 359
// and 37 to 51.
Area Sized(const char* name, int left, int top, int width, int height) {
  return {name, left, top, left + width - 1, top + height - 1};
}

// Takes x before y, as the tests do, and swaps them for the classifier, which wants the row first.
MaskClass PanelPixel(int x, int y) { return ClassifyMaskPixel(PanelMask(), y, static_cast<unsigned>(x)); }

// The first pixel of `area` not of one of `allowed`, as text, or "".
std::string FirstPixelNotIn(const Area& area, std::vector<MaskClass> allowed,
                            const std::vector<Area>& skip = {}) {
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      bool skipped = false;
      for (const Area& s : skip) skipped = skipped || s.Contains(x, y);
      if (skipped) continue;
      const MaskClass c = PanelPixel(x, y);
      bool ok = false;
      for (MaskClass a : allowed) ok = ok || c == a;
      // Gives the area, the class found and the place, so comparing the result with "" prints
      // where the mask is wrong.
      if (!ok) return std::string(area.name) + ": " + Name(c) + " at " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

// These boxes are in mask pixels. The body lies inside the frame's box, which leaves a white
// border of 6 pixels on the left, 7 on the right, 9 above and 5 below. The close button ends at
// row 36, directly above the frame's first row.
const Area kBody{"body", 58, 46, 339, 190};
const Area kFrame{"frame", 52, 37, 346, 195};
const Area kNavPad{"navigation pad", 30, 19, 91, 79};
const Area kCloseDome{"close button", 186, 28, 210, 36};
const Area kClosePlate{"block below the close button", 163, 46, 234, 71};
const Area kTransportPad{"transport pad", 264, 23, 372, 66};
const Area kSeam{"seam", 55, 196, 343, 196};
const Area kBottomBar{"bottom bar", 54, 206, 343, 238};

TEST(PanelMask, IsA24BitPictureOfThePanelSizePlusOneColumn) {
  const auto file = MaskBmpBytes();
  // Must come before the next line, which reads bytes 28 and 29; they hold the bits per pixel, low
  // byte first.
  ASSERT_GT(file.size(), 30u);
  EXPECT_EQ(file[28] | file[29] << 8, 24);
  EXPECT_EQ(PanelMask().width, 414);
  EXPECT_EQ(PanelMask().height, kPanelHeight);
}

TEST(PanelMask, HotSpotsLieOnWhite) {
  struct HotSpot {
    Area area;
    // The speed keys reach past the round pad's curve at their corners (and
    // the lower one a row below it); only their middle must be on the pad.
    bool overhangs_pad;
  };
  const HotSpot spots[] = {
      {Sized("play", 343, 37, 17, 15), false},      {Sized("pause", 311, 35, 18, 17), false},
      {Sized("stop", 282, 36, 17, 17), false},      {Sized("close", 191, 35, 17, 17), false},
      {Sized("open", 182, 215, 36, 18), false},     {Sized("previous", 34, 43, 14, 18), false},
      {Sized("sync", 51, 43, 19, 19), false},       {Sized("next", 74, 43, 14, 19), false},
      {Sized("speed up", 40, 24, 41, 17), true},    {Sized("speed down", 40, 64, 41, 17), true},
      {Sized("fps up", 80, 212, 34, 10), false},    {Sized("fps down", 81, 224, 32, 11), false},
      {Sized("hold up", 128, 212, 35, 12), false},  {Sized("hold down", 128, 224, 35, 12), false},
      {Sized("delay up", 230, 212, 35, 12), false}, {Sized("delay down", 230, 223, 35, 12), false},
      {Sized("font up", 284, 211, 35, 12), false},  {Sized("font down", 284, 223, 35, 12), false},
  };
  for (const HotSpot& spot : spots) {
    const Area& a = spot.area;
    const int w = a.right - a.left + 1;
    const int h = a.bottom - a.top + 1;
    // Takes a quarter off each side. "Speed up" covers 40 to 80 and 24 to 40; with 41 / 4 = 10 and
    // 17 / 4 = 4 its middle is 50 to 70 and 28 to 36.
    const Area middle{a.name, a.left + w / 4, a.top + h / 4, a.right - w / 4, a.bottom - h / 4};
    EXPECT_EQ(FirstPixelNotIn(spot.overhangs_pad ? middle : a, {MaskClass::kWhite}), "");
  }
}

TEST(PanelMask, SeekBarLiesOnWhiteOrRed) {
  // The bar straddles two parts: rows 188 to 190 are the last of the red body, and rows 191 to 193
  // belong to the white frame below it.
  EXPECT_EQ(FirstPixelNotIn({"seek bar", 64, 188, 328, 193}, {MaskClass::kWhite, MaskClass::kRed}), "");
}

TEST(PanelMask, ReadOutsLieOnRedWhereNoPadOrPlateCoversTheScreen) {
  // Column 340 of the read-out area is the frame's inner edge.
  EXPECT_EQ(FirstPixelNotIn({"read-outs", 72, 55, 339, 180}, {MaskClass::kRed},
                            {kNavPad, kClosePlate, kTransportPad}),
            "");
}

TEST(PanelMask, HiddenElementsLieOutsideTheWindow) {
  const Area hidden[] = {
      Sized("hidden 1", 100, 3, 29, 18),  Sized("hidden 2", 130, 3, 31, 18),  Sized("hidden 3", 162, 3, 37, 18),
      Sized("hidden 4", 358, 69, 15, 15), Sized("hidden 5", 374, 69, 15, 15), Sized("hidden 6", 390, 69, 15, 15),
      Sized("hidden 7", 370, 90, 28, 23), Sized("hidden 8", 8, 198, 17, 9),   Sized("hidden 9", 8, 208, 17, 9),
      Sized("hidden 10", 240, 3, 73, 17), Sized("hidden 11", 6, 86, 25, 15),  Sized("hidden 12", 6, 106, 24, 21),
      Sized("hidden 13", 6, 130, 25, 21), Sized("hidden 14", 350, 215, 49, 16), Sized("hidden 15", 361, 122, 41, 64),
  };
  // A pixel of class none yields no rectangle, so anything placed in these boxes falls outside the
  // window's outline.
  for (const Area& a : hidden) EXPECT_EQ(FirstPixelNotIn(a, {MaskClass::kNone}), "");
}

TEST(PanelMask, FrameAroundTheBodyIsWhite) {
  const Area sides[] = {{"frame top", 52, 37, 346, 45}, {"frame left", 52, 37, 57, 195},
                        {"frame right", 340, 37, 346, 195}, {"frame bottom", 52, 191, 346, 195}};
  for (const Area& a : sides) EXPECT_EQ(FirstPixelNotIn(a, {MaskClass::kWhite}), "");
}

TEST(PanelMask, EachPartHasItsBoundingBox) {
  struct Part {
    Area area;
    MaskClass cls;
  };
  const Part parts[] = {{kBody, MaskClass::kRed},         {kNavPad, MaskClass::kWhite},
                        {kCloseDome, MaskClass::kWhite},  {kClosePlate, MaskClass::kWhite},
                        {kTransportPad, MaskClass::kWhite}, {kSeam, MaskClass::kRed},
                        {kBottomBar, MaskClass::kWhite}};
  // The parts touch the frame, so its pixels are left out of the search.
  const Area frame_ring[] = {{"", 52, 37, 346, 45}, {"", 52, 37, 57, 195}, {"", 340, 37, 346, 195},
                             {"", 52, 191, 346, 195}};
  for (const Part& part : parts) {
    const Area& a = part.area;
    // Impossible starting values, so the first matching pixel replaces all four; if none matches
    // they remain and the comparison fails.
    Area found{a.name, 1 << 20, 1 << 20, -1, -1};
    // Looking 3 pixels past each side reveals a part that is larger than its box, not just one
    // that is smaller. The margin must stay small: 6 pixels below the body would reach the seam at
    // row 196.
    for (int y = a.top - 3; y <= a.bottom + 3; ++y) {
      for (int x = a.left - 3; x <= a.right + 3; ++x) {
        bool in_frame = false;
        for (const Area& f : frame_ring) in_frame = in_frame || f.Contains(x, y);
        // Without leaving out the frame, the search for the close button, which runs on to row 39,
        // would take in the white frame rows from 37 and report too low a bottom edge.
        if (in_frame || PanelPixel(x, y) != part.cls) continue;
        found = {a.name, std::min(found.left, x), std::min(found.top, y), std::max(found.right, x),
                 std::max(found.bottom, y)};
      }
    }
    EXPECT_EQ((std::vector<int>{found.left, found.top, found.right, found.bottom}),
              (std::vector<int>{a.left, a.top, a.right, a.bottom}))
        << a.name;
  }
}

TEST(PanelMask, NothingIsKeptOutsideTheParts) {
  const std::vector<Area> white = {kFrame, kNavPad, kCloseDome, kClosePlate, kTransportPad, kBottomBar};
  const std::vector<Area> red = {kBody, kSeam};
  int strays = 0;
  for (int y = 0; y < PanelMask().height; ++y) {
    for (int x = 0; x < PanelMask().width; ++x) {
      const MaskClass c = PanelPixel(x, y);
      if (c == MaskClass::kNone) continue;
      bool placed = false;
      // The pixel's class chooses the list, so a red pixel inside a part that should be white
      // counts as a stray.
      for (const Area& a : c == MaskClass::kWhite ? white : red) placed = placed || a.Contains(x, y);
      // Strays are all counted, but only the first five are reported, so a badly wrong mask
      // doesn't flood the output.
      if (!placed && ++strays <= 5) ADD_FAILURE() << Name(c) << " pixel at " << x << "," << y;
    }
  }
  EXPECT_EQ(strays, 0);
}

TEST(PanelMask, ShapeRectanglesCoverExactlyTheKeptPixels) {
  const std::vector<Rect> rects = WindowShapeRects(PanelMask(), kPanelWidth, kPanelHeight);
  std::vector<int> covered(static_cast<size_t>(kPanelWidth * kPanelHeight), 0);
  for (const Rect& r : rects) {
    ASSERT_EQ(r.height, 1);
    // These stop the test before a rectangle reaching past the right or bottom edge could index
    // beyond `covered`.
    ASSERT_GT(r.width, 0);
    ASSERT_GE(r.left, 0);
    ASSERT_LE(r.Right(), kPanelWidth);
    ASSERT_LT(r.top, kPanelHeight);
    // Counts instead of marking, so two rectangles that overlap show up as 2. Pixel 10, 2 is at
    // index 2 x 413 + 10 = 836.
    for (int x = r.left; x < r.Right(); ++x) ++covered[static_cast<size_t>(r.top * kPanelWidth + x)];
  }
  int wrong = 0;
  for (int y = 0; y < kPanelHeight; ++y) {
    for (int x = 0; x < kPanelWidth; ++x) {
      const int expected = PanelPixel(x, y) == MaskClass::kNone ? 0 : 1;
      const int got = covered[static_cast<size_t>(y * kPanelWidth + x)];
      if (got != expected && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y << " covered " << got << " times";
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ScaleMask, EachPixelTakesTheClassUnderItsCentre) {
  const MaskRows mask = MaskFromText({"WR.", "g.W"});
  const MaskRows twice = ScaleMask(mask, 6, 4);
  ASSERT_EQ(twice.width, 6);
  ASSERT_EQ(twice.height, 4);
  // "WR." becomes "WWRR.." on rows 0 and 1. Equal rows are not merged: each gives its own
  // rectangles, one pixel high.
  EXPECT_EQ(WindowShapeRects(twice, 6, 4),
            (std::vector<Rect>{{0, 0, 2, 1}, {2, 0, 2, 1}, {0, 1, 2, 1}, {2, 1, 2, 1},
                               {4, 2, 2, 1}, {4, 3, 2, 1}}));
  EXPECT_EQ(ClassifyMaskPixel(twice, 1, 3), MaskClass::kRed);
  // 150 %: 3 columns become 0 1 1 2 (under the centres), no mixed class.
  const MaskRows more = ScaleMask(mask, 4, 3);
  // The centres of the 4 new columns lie at 0.375, 1.125, 1.875 and 2.625 of the old ones, hence
  // columns 0, 1, 1 and 2.
  const MaskClass row0[] = {MaskClass::kWhite, MaskClass::kRed, MaskClass::kRed, MaskClass::kNone};
  for (unsigned x = 0; x < 4; ++x) EXPECT_EQ(ClassifyMaskPixel(more, 0, x), row0[x]) << x;
  // At the same size the result must be identical to the byte, padding and grey shade included.
  EXPECT_EQ(ScaleMask(mask, 3, 2).bytes, mask.bytes);
  // An empty mask stays empty and is not blown up to the size asked for.
  EXPECT_EQ(ScaleMask(MaskRows{}, 4, 4).width, 0);
}

TEST(ScaleMask, ThePanelsOutlineAtEachFactorFollowsTheDesign) {
  for (int dpi : {120, 144, 192}) {
    const int width = ui::ScaleLength(PanelMask().width, dpi);
    const int height = ui::ScaleLength(PanelMask().height, dpi);
    const MaskRows scaled = ScaleMask(PanelMask(), width, height);
    int mismatches = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Looks up the design pixel under the centre of the scaled one, on its own and without
        // using `ScaleMask`, so the two ways have to agree at each pixel.
        const MaskClass design =
            PanelPixel(ui::SourceUnderCentre(x, PanelMask().width, width),
                       ui::SourceUnderCentre(y, PanelMask().height, height));
        mismatches += ClassifyMaskPixel(scaled, y, static_cast<unsigned>(x)) != design ? 1 : 0;
      }
    }
    EXPECT_EQ(mismatches, 0) << dpi;
    // The kept area grows with the square of the factor (within the edges).
    const double ratio = static_cast<double>(dpi) / ui::kDesignDpi;
    const auto kept = [](const std::vector<Rect>& rects) {
      long long area = 0;
      for (const Rect& r : rects) area += static_cast<long long>(r.width) * r.height;
      return area;
    };
    const double design_area =
        static_cast<double>(kept(WindowShapeRects(PanelMask(), PanelMask().width, PanelMask().height)));
    // At 192 dpi the factor is 2, so the kept area must be 4 times the design's, within 0.08. At
    // 120 dpi it is 1.5625 times, within about 0.03. The 2 percent allow for edges that land
    // between pixels. This also covers the rectangles, which the comparison pixel by pixel doesn't
    // touch.
    EXPECT_NEAR(static_cast<double>(kept(WindowShapeRects(scaled, width, height))) / design_area,
                ratio * ratio, 0.02 * ratio * ratio)
        << dpi;
  }
}

}  // namespace
}  // namespace telvora

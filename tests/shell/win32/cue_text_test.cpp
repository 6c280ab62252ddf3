// The cue text as a person sees it on the overlay: the window is asked to
// paint itself, and its key colour is taken as see-through.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell/win32/cue_text_drawing.h"
#include "tests/support/win32/message_pump.h"
#include "tests/shell/win32/program_run.h"
#include "tests/support/win32/window_capture.h"

namespace program_test {
namespace {

using telvora::testing::PumpPending;
using telvora::testing::PumpUntil;
using telvora::testing::WindowCapture;

constexpr ui::Color kSeeThrough{10, 0, 0};
constexpr ui::Color kYellow = ui::colors::kYellow;
constexpr ui::Color kBlack = ui::colors::kBlack;

class CueTextTest : public ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(StartUp()); }

  // The overlay with `cue` on display, put up by the program itself: a
  // script of that one cue, opened and played, and stepped to at once.
  // The cue is as the script writes it ("|" breaks its lines).
  WindowCapture Showing(const std::string& cue) {
    const ScriptFile script("{0}{100000}" + cue + "\r\n");
    app.Dispatch([&] {
      if (!playback.flags().open) playback.Stop();
      playback.Open(script.path());
      playback.Play();
      playback.Next();
    });
    EXPECT_TRUE(PumpUntil([&] { return playback.next_cue() == 1; }, 2000)) << cue;
    PumpPending();
    return WindowCapture::Printed(WindowOf(overlay));
  }

  // The text as the system draws it in the overlay's font, yellow, centred
  // across the yellow label, with or without "&" taken as a prefix mark.
  WindowCapture Reference(const std::string& text, bool prefix_marks) {
    const ui::Rect area = overlay.bounds();
    return CueTextDrawn(backend.fonts(), overlay.Label2.font(), overlay.Label2.bounds(),
                        {area.width, area.height}, text,
                        prefix_marks ? DrawnAs::kPrefixMarks : DrawnAs::kCharacters);
  }
};

// Black, or yellow at any strength over black.
bool OverBlack(ui::Color c) { return c.b == 0 && c.r == c.g; }

TEST_F(CueTextTest, LettersAreYellowWithBlackCopiesUpLeftAndDownRight) {
  const WindowCapture shot = Showing("Outlined WAVE 42");
  ASSERT_TRUE(shot.valid());
  // Full-coverage yellow pixels (the letters are smoothed at their edges).
  // Each lies over both black copies' own full-coverage pixels, 2 px up-left
  // and 2 px down-right, so those show black, or yellow (wholly or at an
  // edge) laid over black: red equal to green, no blue. Over the key colour
  // red would exceed green.
  int yellow = 0, outlined = 0, see_through = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if (shot.At(x, y) != kYellow || !shot.Inside(x - 2, y - 2) || !shot.Inside(x + 2, y + 2)) {
        continue;
      }
      ++yellow;
      const ui::Color up_left = shot.At(x - 2, y - 2);
      const ui::Color down_right = shot.At(x + 2, y + 2);
      see_through += (up_left == kSeeThrough || down_right == kSeeThrough) ? 1 : 0;
      outlined += OverBlack(up_left) && OverBlack(down_right) ? 1 : 0;
    }
  }
  ASSERT_GT(yellow, 500);
  EXPECT_EQ(see_through, 0) << "letters with no outline behind them";
  EXPECT_EQ(outlined, yellow) << "letters outlined";
  EXPECT_GT(shot.Count(kBlack, {0, 0, shot.width(), shot.height()}), yellow / 2);
  // Everything but the letters is see-through.
  EXPECT_GT(shot.Count(kSeeThrough, {0, 0, shot.width(), shot.height()}),
            shot.width() * shot.height() * 8 / 10);
  EXPECT_EQ(shot.At(0, 0), kSeeThrough);
  EXPECT_EQ(shot.At(shot.width() - 1, shot.height() - 1), kSeeThrough);
}

TEST_F(CueTextTest, CarriageReturnStartsASecondLine) {
  // The script's bar reaches the overlay as a carriage return.
  const WindowCapture shot = Showing("First line|Second line");
  ASSERT_EQ(overlay.Label2.text(), "First line\rSecond line");
  // Bands of rows holding yellow, top to bottom.
  std::vector<ui::Rect> bands;
  bool in_band = false;
  for (int y = 0; y < shot.height(); ++y) {
    const bool ink = shot.Count(kYellow, {0, y, shot.width(), 1}) > 0;
    if (ink && !in_band) bands.push_back({0, y, 0, 0});
    if (ink) bands.back().height = y - bands.back().top + 1;
    in_band = ink;
  }
  ASSERT_EQ(bands.size(), 2u);
  // Both lines start with a capital, so their tops are a line apart.
  const int line_height = backend.MeasureText("Ag", overlay.Label2.font()).height;
  EXPECT_NEAR(bands[1].top - bands[0].top, line_height, 1);
  for (const ui::Rect& band : bands) {
    const auto ink = shot.Extent(kYellow, {0, band.top, shot.width(), band.height});
    ASSERT_TRUE(ink);
    const int centre = ink->left + ink->width / 2;
    EXPECT_NEAR(centre, overlay.Label2.bounds().left + overlay.Label2.bounds().width / 2, 3);
  }
}

TEST_F(CueTextTest, AmpersandIsShownAsItStands) {
  for (const std::string text : {"Tom & Jerry", "A&&B", "&Hidden"}) {
    SCOPED_TRACE(text);
    const WindowCapture shot = Showing(text);
    EXPECT_EQ(Differences(shot, Reference(text, false), kYellow), 0);
    // The comparison can tell: as prefix marks the letters would differ.
    EXPECT_GT(Differences(shot, Reference(text, true), kYellow), 0);
  }
}

// A cue taller or wider than the strip: the strip grows upwards with the
// lines, its bottom kept, and no letter reaches its edges (a cut line shows
// its letters right up to them).
TEST_F(CueTextTest, LongAndTallCuesShowWholeAtLargeFontSizes) {
  std::string long_line;
  while (long_line.size() < 127) long_line += "The quick brown fox jumps over the lazy dog. ";
  long_line.resize(127);
  const struct {
    int font_pt;
    std::string cue;
    size_t bands;  // lines of letters
  } cases[] = {
      {48, "Two|lines", 2},
      {24, "One|two|three|four", 4},
      {40, long_line, 3},
  };
  // The strip's bottom once a cue is up and the window has settled (under a
  // window manager the first placement can still move it meanwhile).
  ASSERT_TRUE(Showing("One line").valid());
  telvora::testing::PumpFor(300);
  const int bottom = overlay.bounds().Bottom();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.cue + " at " + std::to_string(k.font_pt));
    app.Dispatch([&] { overlay.SetCueFontSize(k.font_pt); });
    const WindowCapture shot = Showing(k.cue);
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(overlay.bounds().Bottom(), bottom);
    EXPECT_GT(shot.height(), 127);
    EXPECT_EQ(shot.height(), overlay.bounds().height);
    int at_edges = 0;
    size_t bands = 0;
    bool in_band = false;
    for (int y = 0; y < shot.height(); ++y) {
      bool ink = false;
      for (int x = 0; x < shot.width(); ++x) {
        if (shot.At(x, y) == kSeeThrough) continue;
        ink = ink || shot.At(x, y) == kYellow;
        if (x < 2 || x >= shot.width() - 2 || y >= shot.height() - 1) ++at_edges;
      }
      if (ink && !in_band) ++bands;
      in_band = ink;
    }
    EXPECT_EQ(at_edges, 0) << "no letter reaches the strip's edges";
    EXPECT_GE(bands, k.bands) << "every line shows";
  }
}

}  // namespace
}  // namespace program_test

// Two scripts at once on the native overlay: the screen shows the second
// script's cue in white above the first's yellow one (or below it, when set
// so), both at the same time, each with its black outline, and the film
// between the letters.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/script_file.h"
#include "tests/shell/qt/x_probe.h"

namespace qt_test {
namespace {

constexpr uint32_t kFilm = 0x2E8B57;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

TEST(SecondCuePixelsTest, BothCuesShowAtOnceTheSecondAboveInWhiteOrBelowWhenSet) {
  // Cues that stay up for minutes: nothing changes while the screen is read.
  const ScriptFile first("film.en.srt", "1\n00:00:00,001 --> 00:10:00,000\nWhere is the key?\n");
  const ScriptFile second("film.es.srt",
                          "1\n00:00:00,001 --> 00:10:00,000\n\xC2\xBF" "D\xC3\xB3nde est\xC3\xA1 la llave?\n");
  QtProgram run;
  ASSERT_TRUE(run.Start());
  run.playback.SetDelayText("0");
  run.playback.Open(first.path);
  run.playback.OpenSecond(second.path);
  run.playback.PressPlay();
  ASSERT_TRUE(PumpUntil([&] {
    return run.overlay.Label2.text() == "Where is the key?" &&
           run.overlay.SecondText.visible();
  }));
  XConnection x;
  const ui::Rect o = run.overlay.bounds();
  PlainWindow film(x.get(), {o.left - 20, o.top - 20, o.width + 40, o.height + 40}, kFilm);
  PumpFor(300);

  for (const bool below : {false, true}) {
    SCOPED_TRACE(below ? "below" : "above");
    run.overlay.SetSecondCueBelow(below);
    PumpFor(300);
    const std::vector<uint32_t> pixels = ScreenPixels(x.get(), o);
    // Where the lower cue's letters start.
    const int split = below ? run.overlay.SecondText.bounds().top : run.overlay.Label2.bounds().top;
    int white_upper = 0, white_lower = 0, yellow_upper = 0, yellow_lower = 0, black = 0, film_px = 0;
    for (int py = 0; py < o.height; ++py) {
      for (int px = 0; px < o.width; ++px) {
        const uint32_t c = pixels[static_cast<size_t>(py) * o.width + px];
        const bool upper = py < split;
        if (c == kWhite) ++(upper ? white_upper : white_lower);
        if (c == kYellow) ++(upper ? yellow_upper : yellow_lower);
        if (c == kBlack) ++black;
        if (c == kFilm) ++film_px;
      }
    }
    EXPECT_GT(below ? white_lower : white_upper, 300) << "the second script's letters";
    EXPECT_GT(below ? yellow_upper : yellow_lower, 300) << "the first script's letters";
    EXPECT_EQ(below ? white_upper : white_lower, 0);
    EXPECT_EQ(below ? yellow_lower : yellow_upper, 0);
    EXPECT_GT(black, 600) << "both outlines";
    EXPECT_GT(film_px, o.width * o.height / 2) << "the film shows between the letters";
  }
}

}  // namespace
}  // namespace qt_test

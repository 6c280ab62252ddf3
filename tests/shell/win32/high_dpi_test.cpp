// The program on a screen of 192 dots per inch (200 %): tools/test.sh runs
// it in a prefix of its own whose LogPixels is 192, and the program is made
// per-monitor aware by the same manifest as telvora.exe. Wine 8 answers
// GetDpiForWindow with the prefix's one resolution for every window and
// monitor and never sends WM_DPICHANGED (one resolution for the whole
// desktop), so what is checked is the panel and the cue at that resolution
// from the start; at any other resolution the cases are skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "panel/window_shape.h"
#include "resources/pictures.h"
#include "tests/shell/win32/cue_text_drawing.h"
#include "tests/shell/win32/program_run.h"
#include "tests/support/control_named.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/window_capture.h"
#include "ui/scaling.h"
#include "ui/win32/scoped_handles.h"
#include "ui/win32/window_dpi.h"

namespace program_test {
namespace {

using telvora::ClassifyMaskPixel;
using telvora::MaskClass;
using telvora::testing::PumpPending;
using telvora::testing::PumpUntil;
using telvora::testing::WindowCapture;

constexpr int kDpi = 192;

class HighDpiTest : public ProgramTest {
 protected:
  void SetUp() override {
    if (ui::win32::WindowDpi(WindowOf(panel)) != kDpi) {
      GTEST_SKIP() << "the screen is not at " << kDpi << " dpi";
    }
    ASSERT_TRUE(StartUp([this] { GetWindowRect(WindowOf(splash), &splash_rect); }));
  }
  RECT splash_rect{};
  static const telvora::MaskRows& DesignMask() {
    static const telvora::MaskRows mask = telvora::MaskRows::FromBmp(telvora::MaskBmpBytes());
    return mask;
  }
};

TEST_F(HighDpiTest, ThePanelIsTwiceItsSize) {
  EXPECT_EQ(panel.dpi(), kDpi);
  RECT r{};
  ASSERT_TRUE(GetWindowRect(WindowOf(panel), &r));
  EXPECT_EQ(r.right - r.left, 2 * DesignMask().width);
  EXPECT_EQ(r.bottom - r.top, 2 * DesignMask().height);
}

TEST_F(HighDpiTest, TheSplashAndTheExitBoxAreTwiceTheirSize) {
  EXPECT_EQ(splash_rect.right - splash_rect.left, 2 * 456);
  EXPECT_EQ(splash_rect.bottom - splash_rect.top, 2 * 361);
  RECT box{};
  ASSERT_TRUE(GetWindowRect(WindowOf(exit_box), &box));
  EXPECT_EQ(box.right - box.left, 2 * 183);
  EXPECT_EQ(box.bottom - box.top, 2 * 287);
}

TEST_F(HighDpiTest, TheWindowsRegionIsTheMaskAtTwiceTheSize) {
  ui::win32::ScopedRegion region(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(WindowOf(panel), region.get()), ERROR);
  int wrong = 0, kept = 0;
  // Every pixel of every third row and column: each design pixel is a 2 x 2
  // block, so both of its halves are met across the rows sampled.
  for (int y = 0; y < 2 * DesignMask().height; y += 3) {
    for (int x = 0; x < 2 * DesignMask().width; x += 3) {
      const bool in_mask =
          ClassifyMaskPixel(DesignMask(), y / 2, static_cast<unsigned>(x / 2)) != MaskClass::kNone;
      const bool in_region = PtInRegion(region.get(), x, y) != FALSE;
      wrong += in_mask != in_region ? 1 : 0;
      kept += in_region ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(kept, 1000);
}

TEST_F(HighDpiTest, AClickAtTwiceAHotSpotsPlaceWorks) {
  const int before = overlay.cue_style().font_size_pt;
  // The font-up key at 100 % is (284, 211) 35 x 12: its middle, doubled.
  Click(panel, {2 * (284 + 17), 2 * (211 + 6)});
  EXPECT_TRUE(PumpUntil([&] { return overlay.cue_style().font_size_pt == before + 1; }, 2000));
  const POINT keys{2 * (180 + 10), 2 * (151 + 5)};  // "Keys: on"
  Click(panel, keys);
  EXPECT_TRUE(PumpUntil(
      [&] { return ControlNamed<ui::Label>(panel, "HotkeysLbl").text() == "Keys: off"; }, 2000));
}

TEST_F(HighDpiTest, TheCuesLettersAreTwiceAsTall) {
  const ScriptFile script("{0}{100000}HIH\r\n");
  app.Dispatch([&] {
    playback.Open(script.path());
    playback.Play();
    playback.Next();
  });
  ASSERT_TRUE(PumpUntil([&] { return playback.next_cue() == 1; }, 2000));
  PumpPending();
  const WindowCapture shot = WindowCapture::Printed(WindowOf(overlay));
  ASSERT_TRUE(shot.valid());
  const std::optional<ui::Rect> letters = shot.Extent(ui::colors::kYellow);
  ASSERT_TRUE(letters.has_value());
  // The same letters as the system draws them at 96 dpi.
  const ui::Font design = overlay.Label2.font().AtDpi(ui::kDesignDpi);
  const WindowCapture at_design = CueTextDrawn(backend.fonts(), design, overlay.Label2.bounds(),
                                               {shot.width(), shot.height()}, "HIH");
  const std::optional<ui::Rect> design_letters = at_design.Extent(ui::colors::kYellow);
  ASSERT_TRUE(design_letters.has_value());
  EXPECT_NEAR(static_cast<double>(letters->height) / design_letters->height, 2.0, 0.15)
      << letters->height << " px against " << design_letters->height;
  // And exactly as the system draws them in the 192-dpi font.
  const WindowCapture reference =
      CueTextDrawn(backend.fonts(), overlay.Label2.font(), overlay.Label2.bounds(),
                   {shot.width(), shot.height()}, "HIH");
  EXPECT_EQ(Differences(shot, reference, ui::colors::kYellow), 0);
}

TEST_F(HighDpiTest, AMoveToAMonitorOfAnotherResolutionTakesTheSuggestedPlaceAndScale) {
  // What the system sends when the window is dragged to another monitor
  // (Wine's one desktop never does).
  const HWND window = WindowOf(panel);
  const auto moved = [&](int dpi, RECT suggested) {
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT now{};
    GetWindowRect(window, &now);
    return now;
  };
  const RECT at_150 = moved(144, {30, 40, 30 + 600, 40 + 400});
  EXPECT_EQ(at_150.left, 30);
  EXPECT_EQ(at_150.top, 40);
  EXPECT_EQ(at_150.right - at_150.left, ui::ScaleLength(DesignMask().width, 144));
  EXPECT_EQ(at_150.bottom - at_150.top, ui::ScaleLength(DesignMask().height, 144));
  EXPECT_EQ(overlay.Label2.font().dpi, kDpi);  // a window of its own

  const RECT at_100 = moved(ui::kDesignDpi, {50, 60, 50 + 414, 60 + 253});
  EXPECT_EQ(at_100.right - at_100.left, DesignMask().width);
  EXPECT_EQ(at_100.bottom - at_100.top, DesignMask().height);
  EXPECT_EQ(ControlNamed(panel, "Play").bounds(), (ui::Rect{343, 37, 17, 15}));
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "Label7").font().dpi, ui::kDesignDpi);
}

}  // namespace
}  // namespace program_test

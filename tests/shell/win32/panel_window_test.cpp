// The control panel as a window: its outline, which parts drag it, its skin
// and hover pictures as drawn, and a script opened and played through its
// hot spots.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panel/window_shape.h"
#include "resources/pictures.h"
#include "tests/support/win32/message_pump.h"
#include "tests/shell/win32/program_run.h"
#include "tests/support/win32/window_capture.h"
#include "ui/win32/scoped_handles.h"

namespace program_test {
namespace {

using telvora::ClassifyMaskPixel;
using telvora::MaskClass;
using telvora::testing::PumpUntil;
using telvora::testing::WindowCapture;

constexpr POINT kPlaySpot{351, 44};

class PanelWindowTest : public ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(StartUp()); }

  HWND window() const { return WindowOf(panel); }

  // Which pixels of the panel a set of rectangles covers, row by row.
  std::vector<bool> Covered(const std::vector<RECT>& rects) const {
    const int width = panel.bounds().width;
    std::vector<bool> covered(static_cast<size_t>(width * panel.bounds().height), false);
    for (const RECT& r : rects) {
      for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, panel.bounds().height); ++y) {
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, width); ++x) {
          covered[static_cast<size_t>(y * width + x)] = true;
        }
      }
    }
    return covered;
  }

  // The window's region as the system holds it.
  std::vector<RECT> RegionRects() const {
    ui::win32::ScopedRegion region(CreateRectRgn(0, 0, 0, 0));
    if (GetWindowRgn(window(), region.get()) == ERROR) return {};
    const DWORD size = GetRegionData(region.get(), 0, nullptr);
    std::vector<char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (size == 0 || GetRegionData(region.get(), size, data) != size) return {};
    const auto* first = reinterpret_cast<const RECT*>(data->Buffer);
    return {first, first + data->rdh.nCount};
  }

  LRESULT HitTest(POINT client) const {
    POINT screen = client;
    ClientToScreen(window(), &screen);
    return SendMessageA(window(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  }

  // Pixels where the image's picture, drawn at its place, is not shown
  // (its see-through colour aside).
  static int PictureMismatches(const WindowCapture& shot, const ui::Image& image) {
    const ui::Bitmap& picture = image.picture();
    const ui::Color key = picture.At(0, picture.height() - 1);
    int mismatches = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const ui::Color c = picture.At(x, y);
        if (image.transparent && c == key) continue;
        mismatches += shot.At(image.bounds().left + x, image.bounds().top + y) != c ? 1 : 0;
      }
    }
    return mismatches;
  }

  // Pixels of `area` that differ from the skin.
  static int SkinMismatches(const WindowCapture& shot, ui::Rect area) {
    const ui::Bitmap& skin = telvora::Picture(telvora::PictureId::kSkin);
    int mismatches = 0;
    for (int y = area.top; y < area.Bottom(); ++y) {
      for (int x = area.left; x < area.Right(); ++x) mismatches += shot.At(x, y) != skin.At(x, y);
    }
    return mismatches;
  }
};

TEST_F(PanelWindowTest, OutlineIsTheUnionOfTheMasksWhiteAndRedRuns) {
  RECT bounds{};
  GetWindowRect(window(), &bounds);
  ASSERT_EQ(bounds.right - bounds.left, 414);
  ASSERT_EQ(bounds.bottom - bounds.top, 253);

  std::vector<RECT> expected;
  for (const ui::Rect& r : telvora::WindowShapeRects(panel.mask(), 414, 253)) {
    expected.push_back({r.left, r.top, r.Right(), r.Bottom()});
  }
  const std::vector<RECT> actual = RegionRects();
  ASSERT_FALSE(actual.empty()) << "the window has no region";
  const std::vector<bool> want = Covered(expected);
  const std::vector<bool> got = Covered(actual);
  EXPECT_TRUE(want == got);
  // Not the whole window: the mask cuts a shape out of it.
  EXPECT_LT(std::count(got.begin(), got.end(), true), 414 * 253 * 95 / 100);
}

TEST_F(PanelWindowTest, RedBodyDragsTheWindowAndHotSpotsTakeTheMouse) {
  const struct {
    const char* name;
    POINT at;
    MaskClass mask;
    LRESULT expected;
  } cases[] = {
      {"red body", {200, 120}, MaskClass::kRed, HTCAPTION},
      {"Play hot spot", kPlaySpot, MaskClass::kWhite, HTCLIENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ClassifyMaskPixel(panel.mask(), c.at.y, static_cast<unsigned>(c.at.x)), c.mask);
    EXPECT_EQ(HitTest(c.at), c.expected);
  }
}

TEST_F(PanelWindowTest, SkinShowsEverywhereButUnderTheReadOuts) {
  const WindowCapture shot = WindowCapture::Printed(window());
  ASSERT_TRUE(shot.valid());
  const ui::Bitmap& skin = telvora::Picture(telvora::PictureId::kSkin);
  int same = 0, elsewhere = 0;
  for (int y = 0; y < skin.height(); ++y) {
    for (int x = 0; x < skin.width(); ++x) {
      if (shot.At(x, y) == skin.At(x, y)) {
        ++same;
        continue;
      }
      // Read-outs are drawn over the skin; nothing else is.
      bool under_read_out = false;
      for (const ui::Control* control : panel.controls()) {
        under_read_out = under_read_out || (dynamic_cast<const ui::Label*>(control) != nullptr &&
                                            control->visible() && control->bounds().Contains({x, y}));
      }
      elsewhere += under_read_out ? 0 : 1;
    }
  }
  EXPECT_EQ(elsewhere, 0) << "pixels differing from the skin outside the read-outs";
  EXPECT_GT(same, skin.width() * skin.height() * 9 / 10);
}

TEST_F(PanelWindowTest, OpenedScriptPlaysFromThePlayHotSpotWhichLightsUpUnderTheMouse) {
  const ScriptFile script("{0}{50}First cue\r\n{100}{150}Second cue\r\n");
  ASSERT_TRUE(OpenThroughDialog(script.path()));
  EXPECT_EQ(playback.flags().Table(), "1110000");
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "archivo").text(),
            script.path().substr(script.path().find_last_of('\\') + 1));

  // Hovering over Play paints its lit picture; leaving for the skin takes it
  // away. Read from the window's own surface: these are real repaints.
  const ui::Rect lit = ControlNamed(panel, "Play0").bounds();
  Mouse(panel, WM_MOUSEMOVE, kPlaySpot);
  EXPECT_TRUE(ControlNamed(panel, "Play0").visible());
  const WindowCapture hovered = WindowCapture::Painted(window());
  EXPECT_EQ(PictureMismatches(hovered, ControlNamed<ui::Image>(panel, "Play0")), 0);
  EXPECT_GT(SkinMismatches(hovered, lit), 0) << "the lit picture must differ from the skin";
  const POINT bare_skin{30, 150};
  ASSERT_EQ(panel.ControlAt({bare_skin.x, bare_skin.y}), &ControlNamed(panel, "Skin"));
  Mouse(panel, WM_MOUSEMOVE, bare_skin);
  EXPECT_FALSE(ControlNamed(panel, "Play0").visible());
  EXPECT_EQ(SkinMismatches(WindowCapture::Painted(window()), lit), 0);

  Click(panel, kPlaySpot);
  EXPECT_FALSE(playback.flags().play);
  EXPECT_TRUE(playback.change_pending());
  EXPECT_TRUE(ControlNamed(panel, "Play1").visible());
  EXPECT_EQ(playback.flags().Table(), "0011111");
  // The first cue is due after the start delay of 3 s.
  EXPECT_TRUE(PumpUntil([&] { return overlay.Label2.text() == "First cue"; }, 6000));
}

}  // namespace
}  // namespace program_test

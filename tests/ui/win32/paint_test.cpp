// What forms and the canvas put on screen, read back as pixels. A form is
// captured with PrintWindow, which asks the form to paint into a memory DC
// (WM_PRINTCLIENT): Wine's screen holds no layered or region-cut contents to
// read, so this is the way to see what the form draws.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/win32/window_capture.h"
#include "tests/ui/win32/win32_test_support.h"
#include "ui/bevel.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/win32/gdi_canvas.h"

namespace {

using ui::Color;
using ui::Rect;
using ui::win32::Win32Backend;
namespace colors = ui::colors;

constexpr Color kGreen{0, 160, 0};

class FormPaintTest : public win32_test::BackendTest {
 protected:
  ui::Form form{app, "Form2", {240, 60}};
  ui::Label label{form, "Label1", {20, 10, 200, 40}, "Hello"};

  void SetUp() override {
    form.SetColor(colors::kBlack);
    label.transparent = true;
    label.text_color = colors::kYellow;
    label.SetFont({"Arial", 20, true, false});
    form.SetBounds({50, 50, 240, 60});
    form.Show();
  }
};

TEST_F(FormPaintTest, LabelTextAppearsInsideTheLabelOnly) {
  telvora::testing::WindowCapture shot(240, 60);
  ASSERT_TRUE(PrintWindow(Win32Backend::WindowOf(form), shot.dc(), PW_CLIENTONLY));
  EXPECT_GT(shot.Count(colors::kYellow, {20, 10, 200, 40}), 50);
  const auto ink = shot.Extent(colors::kYellow);
  ASSERT_TRUE(ink);
  EXPECT_GE(ink->left, 20);
  EXPECT_GE(ink->top, 10);
  EXPECT_LE(ink->Right(), 220);
  EXPECT_LE(ink->Bottom(), 50);
  EXPECT_EQ(shot.At(5, 5), colors::kBlack);
}

TEST_F(FormPaintTest, HiddenLabelLeavesOnlyTheFormColour) {
  label.Hide();
  telvora::testing::WindowCapture shot(240, 60);
  ASSERT_TRUE(PrintWindow(Win32Backend::WindowOf(form), shot.dc(), PW_CLIENTONLY));
  EXPECT_EQ(shot.Count(colors::kBlack, {0, 0, 240, 60}), 240 * 60);
}

// The canvas straight on a memory DC, for exact pixel checks.
class CanvasTest : public win32_test::BackendTest {
 protected:
  telvora::testing::WindowCapture surface{120, 60};
  ui::win32::GdiCanvas canvas{surface.dc(), backend.fonts()};
  const ui::Font font{"Arial", 16, true, false};

  void SetUp() override { canvas.FillRect({0, 0, 120, 60}, colors::kBlack); }
};

TEST_F(CanvasTest, FillRectCoversExactlyItsRectangle) {
  canvas.FillRect({10, 5, 20, 7}, kGreen);
  EXPECT_EQ(surface.Extent(kGreen), (Rect{10, 5, 20, 7}));
  EXPECT_EQ(surface.Count(kGreen, {0, 0, 120, 60}), 20 * 7);
}

TEST_F(CanvasTest, TextLineFollowsItsAlignment) {
  const Rect box{0, 0, 120, 30};
  struct Case {
    ui::TextAlign align;
    int ink_centre_min;
    int ink_centre_max;
  };
  const std::vector<Case> cases{{ui::TextAlign::kLeft, 0, 30},
                                {ui::TextAlign::kCenter, 55, 65},
                                {ui::TextAlign::kRight, 90, 120}};
  for (const Case& c : cases) {
    canvas.FillRect(box, colors::kBlack);
    canvas.DrawTextLine("IW", box, box, font, colors::kYellow, c.align);
    const auto ink = surface.Extent(colors::kYellow);
    ASSERT_TRUE(ink);
    const int centre = ink->left + ink->width / 2;
    EXPECT_GE(centre, c.ink_centre_min) << static_cast<int>(c.align);
    EXPECT_LE(centre, c.ink_centre_max) << static_cast<int>(c.align);
  }
}

TEST_F(CanvasTest, TextLineDrawsNothingOutsideTheClip) {
  // The line box reaches below the clip (the last line of a short label).
  canvas.DrawTextLine("Hg", {0, 0, 120, 40}, {0, 0, 120, 12}, font, colors::kYellow,
                      ui::TextAlign::kLeft);
  const auto ink = surface.Extent(colors::kYellow);
  ASSERT_TRUE(ink);
  EXPECT_LE(ink->Bottom(), 12);
}

TEST_F(CanvasTest, AmpersandIsDrawnAsItStands) {
  // As prefixes, "&&" would show as one "&" (and "&x" as an underlined x).
  const Rect box{0, 0, 120, 30};
  canvas.DrawTextLine("&", box, box, font, colors::kYellow, ui::TextAlign::kLeft);
  const auto one = surface.Extent(colors::kYellow);
  canvas.FillRect(box, colors::kBlack);
  canvas.DrawTextLine("&&", box, box, font, colors::kYellow, ui::TextAlign::kLeft);
  const auto two = surface.Extent(colors::kYellow);
  ASSERT_TRUE(one && two);
  EXPECT_GT(two->width, one->width * 3 / 2);
}

TEST_F(CanvasTest, WrappedTextBreaksBetweenWords) {
  const int line = backend.MeasureText("Ag", font).height;
  canvas.DrawWrappedText("Wide Words", {0, 0, 70, 60}, font, colors::kYellow,
                         ui::TextAlign::kLeft);
  const auto ink = surface.Extent(colors::kYellow);
  ASSERT_TRUE(ink);
  EXPECT_GT(ink->Bottom(), line);  // a second line
  EXPECT_LE(ink->Right(), 70);
}

TEST_F(CanvasTest, BitmapLeavesItsKeyColourOutAndStaysInsideTheClip) {
  // A 10 x 10 picture: red frame (the key) around a green square.
  ui::Bitmap picture(10, 10, colors::kMaroon);
  for (int y = 2; y < 8; ++y) {
    for (int x = 2; x < 8; ++x) picture.Set(x, y, kGreen);
  }
  canvas.DrawBitmap(picture, {20, 20}, {0, 0, 120, 60}, colors::kMaroon);
  EXPECT_EQ(surface.Count(colors::kMaroon, {0, 0, 120, 60}), 0);
  EXPECT_EQ(surface.Extent(kGreen), (Rect{22, 22, 6, 6}));

  canvas.FillRect({0, 0, 120, 60}, colors::kBlack);
  canvas.DrawBitmap(picture, {20, 20}, {0, 0, 25, 60}, std::nullopt);
  EXPECT_EQ(surface.Extent(colors::kMaroon), (Rect{20, 20, 5, 10}));  // cut at x = 25
}

TEST_F(CanvasTest, LinesLeaveOutTheirEndPoint) {
  canvas.DrawLine({5, 5}, {15, 5}, kGreen);
  EXPECT_EQ(surface.Extent(kGreen), (Rect{5, 5, 10, 1}));
}

TEST_F(CanvasTest, BevelDrawsAClosedFrame) {
  ui::Form form{app, "Form1", {120, 60}};
  ui::Bevel bevel{form, "Bevel1", {10, 10, 30, 20}, ui::Bevel::Style::kRaised};
  bevel.Paint(canvas);
  const Color white = colors::kWhite;
  const Color shadow{128, 128, 128};
  EXPECT_EQ(surface.Count(white, {10, 10, 30, 20}) + surface.Count(shadow, {10, 10, 30, 20}),
            2 * 30 + 2 * 18);
  EXPECT_EQ(surface.At(10, 10), white);
  EXPECT_EQ(surface.At(39, 29), shadow);
}

}  // namespace

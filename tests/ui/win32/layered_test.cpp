// A form with per-pixel alpha (a translucent box behind outlined letters)
// and the way back to the colour key: the window's styles, the alpha of
// the pixels handed to UpdateLayeredWindow, where the mouse goes, and
// what PrintWindow reads. Wine shows no layered window's pixels on its
// screen, so everything is read through the system's calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/window_capture.h"
#include "tests/ui/win32/win32_test_support.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/win32/form_peer.h"

namespace {

using ui::Color;
using ui::Rect;
using ui::win32::Win32Backend;
using ui::win32::Win32FormPeer;

constexpr Color kKey{10, 0, 0};
constexpr Color kBoxColor{40, 40, 200};
constexpr Rect kBox{20, 10, 200, 40};

// A box at 50 % with one outlined line over its middle.
class BoxedLine : public ui::Control {
 public:
  explicit BoxedLine(ui::Form& owner) : ui::Control(owner, "Cue", {0, 0, 240, 60}) {}
  void Paint(ui::Canvas& canvas) const override {
    canvas.FillBox(kBox, kBoxColor, opacity);
    canvas.DrawOutlinedTextLine("Hi", {20, 14, 200, 30}, {0, 0, 240, 60}, {"Arial", 18, true},
                                ui::colors::kYellow, ui::colors::kBlack, 2, ui::TextAlign::kCenter);
  }
  int opacity = 50;
};

class LayeredFormTest : public win32_test::BackendTest {
 protected:
  ui::Form form{app, "Form2", {240, 60}};
  BoxedLine cue{form};

  void SetUp() override {
    form.SetColor(kKey);
    form.SetColorKey(kKey);
    form.SetBounds({60, 60, 240, 60});
    form.Show();
    form.SetTopmost(true);
  }
  HWND window() const { return Win32Backend::WindowOf(form); }
  LONG ex_style() const { return GetWindowLongW(window(), GWL_EXSTYLE); }
  const Win32FormPeer& peer() const { return *static_cast<const Win32FormPeer*>(form.peer()); }
  uint32_t Handed(int x, int y) const {
    return peer().layered_pixels()[y * peer().layered_size().width + x];
  }
  // The form's top window at a client point, as the mouse finds it.
  bool TakesTheMouseAt(ui::Point p) const {
    return WindowFromPoint({form.bounds().left + p.x, form.bounds().top + p.y}) == window();
  }
};

TEST_F(LayeredFormTest, TheBoxIsHalfSeeThroughTheLettersOpaqueTheRestSeeThrough) {
  form.SetPerPixelAlpha(true);
  EXPECT_EQ(ex_style() & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST),
            WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST);
  ASSERT_NE(peer().layered_pixels(), nullptr);
  ASSERT_EQ(peer().layered_size(), (ui::Size{240, 60}));
  EXPECT_EQ(Handed(5, 5), 0u) << "outside the box: nothing";
  EXPECT_EQ(Handed(235, 55), 0u);
  const uint32_t box = Handed(kBox.left + 2, kBox.top + 2);
  EXPECT_NEAR(static_cast<int>(box >> 24), 128, 2);
  // Premultiplied: blue 200 at half.
  EXPECT_NEAR(static_cast<int>(box & 0xFF), 100, 2);
  int letters = 0;
  int outline = 0;
  for (int y = kBox.top; y < kBox.Bottom(); ++y) {
    for (int x = kBox.left; x < kBox.Right(); ++x) {
      const uint32_t p = Handed(x, y);
      if (p == 0xFFFFFF00u) ++letters;
      if (p == 0xFF000000u) ++outline;
      const uint32_t alpha = p >> 24;
      EXPECT_TRUE(alpha == 0xFF || (alpha >= 126 && alpha <= 130)) << x << "," << y << " " << alpha;
    }
  }
  EXPECT_GT(letters, 30) << "opaque yellow letters";
  EXPECT_GT(outline, 30) << "their opaque outline";
  // The colours as drawn, read by the form's own paint.
  telvora::testing::WindowCapture shot(240, 60);
  ASSERT_TRUE(PrintWindow(window(), shot.dc(), PW_CLIENTONLY));
  EXPECT_EQ(shot.At(kBox.left + 2, kBox.top + 2), kBoxColor);
  EXPECT_GT(shot.Count(ui::colors::kYellow, kBox), 30);
}

TEST_F(LayeredFormTest, TheMousePassesTheTranslucentWindowButNotTheKeyedBox) {
  const ui::Point on_box{kBox.left + 2, kBox.top + 2};
  EXPECT_TRUE(TakesTheMouseAt(on_box)) << "keyed, an opaque box holds the mouse as ever";
  form.SetPerPixelAlpha(true);
  EXPECT_FALSE(TakesTheMouseAt(on_box));
  form.SetPerPixelAlpha(false);
  EXPECT_TRUE(TakesTheMouseAt(on_box));
}

TEST_F(LayeredFormTest, BackToTheKeyAndOverAgainInTheSameWindow) {
  const HWND before = window();
  form.SetPerPixelAlpha(true);
  form.SetPerPixelAlpha(false);
  EXPECT_EQ(window(), before);
  EXPECT_EQ(ex_style() & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_LAYERED);
  COLORREF key = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(window(), &key, nullptr, &flags));
  EXPECT_EQ(key, RGB(kKey.r, kKey.g, kKey.b));
  EXPECT_EQ(flags & LWA_COLORKEY, static_cast<DWORD>(LWA_COLORKEY));
  EXPECT_EQ(peer().layered_pixels(), nullptr);
  // Keyed once, it takes UpdateLayeredWindow again (it raises if refused).
  cue.opacity = 25;
  form.SetPerPixelAlpha(true);
  EXPECT_NEAR(static_cast<int>(Handed(kBox.left + 2, kBox.top + 2) >> 24), 64, 2);
}

TEST_F(LayeredFormTest, ARepaintOrANewSizeRenewsThePicture) {
  form.SetPerPixelAlpha(true);
  cue.opacity = 75;
  form.UpdateNow({0, 0, 240, 60});
  EXPECT_NEAR(static_cast<int>(Handed(kBox.left + 2, kBox.top + 2) >> 24), 191, 2);
  form.SetBounds({60, 60, 300, 80});
  telvora::testing::PumpPending();
  EXPECT_EQ(peer().layered_size(), (ui::Size{300, 80}));
  EXPECT_EQ(Handed(290, 70), 0u);
}

}  // namespace

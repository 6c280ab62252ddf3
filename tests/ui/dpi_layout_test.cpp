// A form built at 96 dpi drawn at another resolution, and back.
#include "ui/dpi_layout.h"

#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/flat_button.h"
#include "ui/headless/headless_backend.h"
#include "ui/image.h"
#include "ui/label.h"

namespace ui {
namespace {

struct Box : Form {
  explicit Box(Application& app) : Form(app, "Box", {100, 60}) {
    ui::Bitmap dot(3, 2, {9, 9, 9});
    dot.Set(0, 1, {255, 0, 255});  // the see-through corner
    picture.SetPicture(dot);
    picture.transparent = true;
    caption.SetAutoSize(true);
    caption.SetText("Caption");
    right.alignment = TextAlign::kRight;
    right.SetAutoSize(true);
    right.SetText("12");
    button.SetFont({"Arial", 10, true, false});
  }
  Image picture{*this, "picture", {10, 10, 3, 2}};
  Label caption{*this, "caption", {5, 20, 0, 0}};
  Label right{*this, "right", {90, 20, 0, 0}};
  FlatButton button{*this, "button", {5, 35, 41, 17}, "OK"};
};

class DpiLayoutTest : public ::testing::Test {
 protected:
  headless::HeadlessBackend backend;
  Application app{backend};
  Box box{app};
  // Members are made from the top down, so layout is given a box whose fonts, texts and picture
  // Box's constructor has already set.
  DpiLayout layout{box};
};

TEST_F(DpiLayoutTest, ScalesPlacesFontsPicturesAndTheWindow) {
  const Rect caption_before = box.caption.bounds();
  box.DpiChanged(144);
  layout.Apply();
  EXPECT_EQ(box.bounds().width, 150);
  EXPECT_EQ(box.bounds().height, 90);
  // Edges are scaled, not sizes. Left 5 gives 8 and right 46 gives 69, so the width is 61; scaling
  // the width 41 by itself would give 61.5, rounded up to 62. Likewise the height is 78 - 53 = 25,
  // not 26.
  EXPECT_EQ(box.button.bounds(), (Rect{8, 53, 61, 25}));  // 7.5, 52.5, 69, 78 rounded up
  EXPECT_EQ(box.button.font().dpi, 144);
  EXPECT_EQ(box.caption.font().dpi, 144);
  // A label sized to its text: left edge scaled, size from the larger font.
  EXPECT_EQ(box.caption.bounds().left, 8);
  EXPECT_GT(box.caption.bounds().width, caption_before.width);
  // The design has this edge at 90, and 90 * 1.5 = 135, however wide the text gets.
  EXPECT_EQ(box.right.bounds().Right(), 135);  // right-aligned: its right edge kept
  ASSERT_EQ(box.picture.picture().width(), 5);  // 4.5 rounded up
  ASSERT_EQ(box.picture.picture().height(), 3);
  // The see-through corner, at the bottom left, must keep its exact colour: blended with its
  // neighbours it would no longer match.
  EXPECT_EQ(box.picture.picture().At(0, 2), (Color{255, 0, 255}));
}

TEST_F(DpiLayoutTest, BackAtTheDesignResolutionIsTheDesignItself) {
  const Rect caption = box.caption.bounds();
  const Rect right = box.right.bounds();
  const uint64_t picture = box.picture.picture().id();
  box.DpiChanged(192);
  layout.Apply();
  box.DpiChanged(kDesignDpi);
  layout.Apply();
  EXPECT_EQ(box.bounds().width, 100);
  EXPECT_EQ(box.caption.bounds(), caption);
  EXPECT_EQ(box.right.bounds(), right);
  // A changed picture gets a new id, so the same id shows that the design picture is back, not one
  // scaled down from 192 dpi.
  EXPECT_EQ(box.picture.picture().id(), picture);
  EXPECT_EQ(box.button.font(), (Font{"Arial", 10, true, false}));
}

}  // namespace
}  // namespace ui

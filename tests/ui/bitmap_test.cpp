// A picture's name, by which a backend keeps its converted image: copies
// share it, a change gives a new one.
#include <gtest/gtest.h>

#include "ui/bitmap.h"

namespace ui {
namespace {

TEST(BitmapTest, CopiesShareANameAndAChangeGivesANewOne) {
  Bitmap picture(4, 3, {1, 2, 3});
  const Bitmap copy = picture;
  EXPECT_EQ(copy.id(), picture.id());
  EXPECT_NE(Bitmap(4, 3, {1, 2, 3}).id(), picture.id());  // another picture
  const uint64_t before = picture.id();
  picture.Set(1, 1, {9, 9, 9});
  EXPECT_NE(picture.id(), before);
  EXPECT_EQ(copy.id(), before);  // the copy's pixels did not change
  EXPECT_EQ(copy.pixels()[5], 0x010203u);
  EXPECT_EQ(picture.pixels()[5], 0x090909u);
}

}  // namespace
}  // namespace ui

// The seek bar: a drag over it picks a line of the script.
#include <gtest/gtest.h>

#include <string>

#include "program_fixture.h"

namespace telvora::testing {
namespace {

using SeekBarTest = ProgramFixture;

TEST_F(SeekBarTest, PixelPositionRoundsHalvesToEvenAndClamps) {
  Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n{400}{450}D\r\n");
  const ui::ProgressBar& bar = ControlNamed<ui::ProgressBar>(panel, "ProgressBar1");
  ASSERT_EQ(bar.bounds().width, 265);
  const struct {
    int x;
    int position;
  } cases[] = {{33, 0},  {34, 1}, {0, 0},   {-50, 0}, {265, 4},
               {400, 4}, {99, 1}, {100, 2}, {166, 3}, {165, 2}};
  // The press holds the mouse: the drag follows it past the bar's ends.
  backend.Press(panel, {bar.bounds().left, bar.bounds().top + 2});
  ASSERT_TRUE(playback.seeking());
  for (const auto& c : cases) {
    backend.Move(panel, {bar.bounds().left + c.x, bar.bounds().top + 2});
    EXPECT_EQ(bar.position(), c.position) << "x = " << c.x;
    EXPECT_EQ(playback.next_cue(), c.position) << "x = " << c.x;
    EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubActualLbL").text(), std::to_string(c.position));
  }
}

// A bar of an odd width never points halfway between two lines; an even one
// does, and halves go to the even line.
TEST(SeekPositionAtTest, HalvesGoToTheEvenLineAndABarWithNoWidthToTheFirst) {
  const struct {
    int x;
    int bar_width;
    int seek_max;
    int position;
  } cases[] = {{25, 100, 2, 0}, {75, 100, 2, 2}, {50, 100, 1, 0}, {150, 100, 1, 1},
               {-25, 100, 2, 0}, {10, 0, 4, 0},  {10, -5, 4, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(TForm1::SeekPositionAt(c.x, c.bar_width, c.seek_max), c.position)
        << c.x << " of " << c.bar_width << " px, 0.." << c.seek_max;
  }
}

}  // namespace
}  // namespace telvora::testing

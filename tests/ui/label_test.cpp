// What a label shows: its lines, its ampersands, its size.
#include "ui/label.h"

#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/headless/headless_backend.h"

namespace {

using Lines = std::vector<std::string>;

// Checks line splitting as a plain function, then a label on a form as the headless backend sees
// it. The fixture tests change the label, have the backend draw the form and compare the recorded
// text, or else look at the label's bounds or the count of immediate repaints. Nothing needs a
// screen, and sizes follow the backend's fixed font measures.
TEST(SplitLabelLines, BreaksAtCrLfAndCrLf) {
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"a\rb", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a|b\tc", {"a|b\tc"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::SplitLabelLines(c.text), c.lines) << c.text;
}

class LabelTest : public ::testing::Test {
 protected:
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  ui::Form form{app, "Form2", {400, 100}};
  ui::Label label{form, "Label2", {2, 2, 300, 60}};

  // Draws the whole form and keeps only the text operations, in drawing order, so each line of the
  // label is an entry of its own.
  Lines DrawnText() {
    Lines out;
    for (const auto& op : backend.Draw(form)) {
      if (op.kind == ui::headless::DrawOp::Kind::kText) out.push_back(op.text);
    }
    return out;
  }
};

TEST_F(LabelTest, AmpersandIsShownAsItStands) {
  label.SetText("Tom & Jerry && co &x");
  EXPECT_EQ(DrawnText(), (Lines{"Tom & Jerry && co &x"}));
}

TEST_F(LabelTest, LinesBelowTheBottomEdgeAreCut) {
  label.SetFont({"Arial", 24, true, false});  // 32 px lines in a 60 px label
  label.SetText("one\rtwo\rthree");
  // Lines start at 0, 32 and 64. The second crosses the edge at 60 and is still drawn; the third
  // would start below it.
  EXPECT_EQ(DrawnText(), (Lines{"one", "two"}));
}

TEST_F(LabelTest, HiddenLabelDrawsNothing) {
  label.SetText("x");
  label.Hide();
  EXPECT_TRUE(DrawnText().empty());
}

TEST_F(LabelTest, AutoSizeKeepsTheLeftEdgeOrTheRightEdgeWhenRightAligned) {
  label.SetFont({"Arial", 10, true, false});  // 13 px high, 6 px per character here
  label.SetAutoSize(true);
  label.SetText("12345");
  EXPECT_EQ(label.bounds(), (ui::Rect{2, 2, 30, 13}));

  // The right edge is at 100 + 12 = 112. Three characters take 18 px, so the left edge has to move
  // to 94.
  ui::Label right{form, "Label11", {100, 167, 12, 13}};
  right.alignment = ui::TextAlign::kRight;
  right.SetFont({"Arial", 10, true, false});
  right.SetAutoSize(true);
  right.SetText("100");
  EXPECT_EQ(right.bounds().Right(), 112);
  EXPECT_EQ(right.bounds().width, 18);
}

TEST_F(LabelTest, RepaintPaintsAtOnce) {
  form.Show();
  // Read after Show, so that a paint caused by showing the form is not counted as the label's.
  const int before = backend.PeerOf(form).immediate_repaints;
  label.Repaint();
  EXPECT_EQ(backend.PeerOf(form).immediate_repaints, before + 1);
}

}  // namespace

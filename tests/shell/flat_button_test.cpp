// How a flat button draws: its caption centred in the box, greyed when
// disabled, on a raised face when it is not flat.
#include "ui/flat_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/headless/headless_backend.h"

namespace {

using ui::headless::DrawOp;
using Kind = DrawOp::Kind;

// Draws one button per table row on an otherwise empty form and compares the recorded operations.
// The whole sequence of kinds must match, and the last operation, the caption in every row, must
// have the expected text, box and colour.
TEST(FlatButton, DrawsItsCaptionCentredInTheBox) {
  const ui::Color maroon = ui::colors::kMaroon;
  const ui::Color grey{128, 128, 128};
  const struct {
    const char* what;
    bool flat;
    bool enabled;
    ui::Rect bounds;
    std::vector<Kind> kinds;
    // The line keeps its full 13 px height. The push button gives (25 - 13) / 2 = 6, so 256 + 6 =
    // 262; a 10 px box is too low to centre in, and its line starts at the box's own top, 5.
    ui::Rect line_box;
    ui::Color color;
  } cases[] = {
      // 13 px lines: (22 - 13) / 2 = 4 px above the caption.
      {"flat", true, true, {8, 336, 65, 22}, {Kind::kText}, {8, 340, 65, 13}, maroon},
      {"disabled", true, false, {8, 336, 65, 22}, {Kind::kText}, {8, 340, 65, 13}, grey},
      {"lower than a line", true, true, {8, 5, 289, 10}, {Kind::kText}, {8, 5, 289, 13}, maroon},
      {"push button",
       false,
       true,
       {56, 256, 75, 25},
       {Kind::kFill, Kind::kLine, Kind::kLine, Kind::kLine, Kind::kLine, Kind::kText},
       {56, 262, 75, 13},
       maroon},
  };
  for (const auto& c : cases) {
    ui::headless::HeadlessBackend backend;
    ui::Application app{backend};
    ui::Form form{app, "Splas", {456, 361}};
    ui::FlatButton button{form, "SpeedButton1", c.bounds, "Close & go"};
    button.SetFont({"Arial", 10, true, false});
    button.text_color = maroon;
    button.flat = c.flat;
    button.SetEnabled(c.enabled);

    std::vector<DrawOp> ops = backend.Draw(form);
    ops.erase(ops.begin());  // the form's own background
    std::vector<Kind> kinds;
    for (const DrawOp& op : ops) kinds.push_back(op.kind);
    EXPECT_EQ(kinds, c.kinds) << c.what;
    // Calling back() on an empty vector is undefined, so the test must stop here.
    ASSERT_FALSE(ops.empty()) << c.what;
    EXPECT_EQ(ops.back().text, "Close & go") << c.what;
    EXPECT_EQ(ops.back().box, c.line_box) << c.what;
    EXPECT_EQ(ops.back().color, c.color) << c.what;
  }
}

}  // namespace

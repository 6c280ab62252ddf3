// The script's own styling on the overlay: wrapping a cue whose pieces
// measure differently, the pieces' fonts, colours and underlines, the order
// they are drawn in, and the setting that leaves the styling out.
#include <gtest/gtest.h>

#include <optional>

#include <memory>
#include <string>
#include <vector>

#include "overlay/cue_layout.h"
#include "overlay/form2.h"
#include "shell/program.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"

namespace {

using telvora::CueStyle;
using telvora::CueStyling;
using ui::headless::DrawOp;

// Offsets count from 0 with the end excluded: Span(5, 9) over "go undone" covers "done". The other
// fields keep StyleRun's defaults, so a test sets only the attribute it is about.
script::StyleRun Span(uint32_t begin, uint32_t end) {
  script::StyleRun run;
  run.begin = begin;
  run.end = end;
  return run;
}

// Plain letters 10 px wide, bold ones 20.
int Measure(const std::string& text, const ui::Font& font) {
  // Counts bytes and looks at nothing of the font but bold, so the expected widths can be worked
  // out by hand whatever fonts the machine has: "un" plain is 20 px, "done" bold is 80.
  return static_cast<int>(text.size()) * (font.bold ? 20 : 10);
}

// Bold must be off here, or Measure would give every letter 20 px and the bold runs would change
// no width. An outline of 0 keeps the widths to the letters alone.
CueStyle PlainStyle() {
  CueStyle style;
  style.bold = false;
  style.outline_width_px = 0;
  return style;
}

TEST(ScriptStylingLayoutTest, AWordSplitAcrossRunsWrapsAsOneWord) {
  script::StyleRun bold = Span(5, 9);
  bold.bold = true;
  const script::StyleRun runs[] = {bold};
  // The column: 116 px less 8 px each side, 100 px for the letters.
  const telvora::CueLayout layout =
      telvora::LayOutStyledCue(PlainStyle(), "go undone", runs, 116, 116, 20, Measure);
  // The whole text takes 30 px for "go " and 100 for "undone", 130 in all, so it breaks at the
  // space, which neither line keeps. "undone" fills the 100 px exactly and must not be broken
  // where the bold run begins.
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].text, "go");
  EXPECT_EQ(layout.lines[1].text, "undone");
  const auto& pieces = layout.lines[1].pieces;
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].text, "un");
  EXPECT_FALSE(pieces[0].font.bold);
  EXPECT_EQ(pieces[0].left, 0);
  EXPECT_EQ(pieces[1].text, "done");
  EXPECT_TRUE(pieces[1].font.bold);
  EXPECT_EQ(pieces[1].left, 20);
  EXPECT_EQ(pieces[1].width, 80);
  EXPECT_EQ(layout.lines[1].letters.width, 100);
}

TEST(ScriptStylingLayoutTest, BoldLettersMeasureWiderAndWrapSooner) {
  script::StyleRun bold = Span(5, 9);
  bold.bold = true;
  const script::StyleRun runs[] = {bold};
  const std::string text = "aaaa bbbb";  // 90 px plain, 130 with bold b's
  // The control: without runs the same text and column give one line, so the second line below can
  // only come from the bold run.
  EXPECT_EQ(telvora::LayOutStyledCue(PlainStyle(), text, {}, 116, 116, 20, Measure).lines.size(),
            1u);
  const telvora::CueLayout styled =
      telvora::LayOutStyledCue(PlainStyle(), text, runs, 116, 116, 20, Measure);
  ASSERT_EQ(styled.lines.size(), 2u);
  EXPECT_EQ(styled.lines[1].pieces.at(0).width, 80);
}

TEST(ScriptStylingLayoutTest, PiecesCarryTheirRunsColourAndUnderline) {
  // The runs leave gaps at offset 3 and from 9 to the end. Text that no run covers becomes pieces
  // of its own, hence four pieces from two runs.
  script::StyleRun red = Span(0, 3);
  red.rgb = 0xFF0000;
  script::StyleRun under = Span(4, 9);
  under.underline = true;
  under.italic = true;
  const script::StyleRun runs[] = {red, under};
  const telvora::CueLayout layout =
      telvora::LayOutStyledCue(PlainStyle(), "red under plain", runs, 400, 400, 20, Measure);
  ASSERT_EQ(layout.lines.size(), 1u);
  const auto& pieces = layout.lines[0].pieces;
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0].text, "red");
  EXPECT_EQ(pieces[0].color, (ui::Color{255, 0, 0}));
  EXPECT_EQ(pieces[1].text, " ");
  EXPECT_FALSE(pieces[1].color);
  EXPECT_EQ(pieces[2].text, "under");
  EXPECT_TRUE(pieces[2].underline);
  EXPECT_TRUE(pieces[2].font.italic);
  EXPECT_EQ(pieces[3].text, " plain");
  EXPECT_FALSE(pieces[3].underline);
}

class ScriptStylingTest : public ::testing::Test {
 protected:
  ScriptStylingTest() {
    backend.SetScreenSize({1000, 800});
    program = std::make_unique<telvora::Program>(app, ui::Bitmap{});
    // Closes whatever form runs modal while the overlay is first shown, so the constructor can go
    // on. It is taken away afterwards, so that it closes nothing during a test.
    backend.while_modal = [](ui::Form& f) { f.Close(); };
    overlay().Show();
    backend.while_modal = nullptr;
  }
  telvora::TForm2& overlay() { return program->overlay(); }
  // Each call draws the overlay anew and returns copies in drawing order, so a list taken before a
  // change must be fetched again after it. Indexes count only operations of the one kind.
  std::vector<DrawOp> Ops(DrawOp::Kind kind) {
    std::vector<DrawOp> ops;
    for (const DrawOp& op : backend.Draw(overlay())) {
      if (op.kind == kind) ops.push_back(op);
    }
    return ops;
  }
  // "{y:i}Lean on" as MicroDVD gives it: italic "Lean", codes out.
  static CueStyling LeaningWord() {
    // Offsets are into "Lean on", not into the text with its code, so 0 to 4 is "Lean" and " on"
    // stays uncovered.
    script::StyleRun italic = Span(0, 4);
    italic.italic = true;
    italic.underline = true;
    italic.rgb = 0x00FF00;
    return {"Lean on", {italic}};
  }

  // The order of these three matters: members are destroyed from the last to the first, so the
  // program goes before the application, and that before the backend it was built on.
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  std::unique_ptr<telvora::Program> program;
};

TEST_F(ScriptStylingTest, AStyledCueInTheClassicLookIsDrawnByPiecesOutlinesFirst) {
  // The raw text goes in beside the styling: the labels hold it when the styling is left out,
  // while the pieces come from the styling's own text.
  overlay().ShowStyledCue("{y:i}Lean on", LeaningWord());
  EXPECT_TRUE(Ops(DrawOp::Kind::kText).empty()) << "the labels stand aside";
  const std::vector<DrawOp> text = Ops(DrawOp::Kind::kOutlinedText);
  ASSERT_EQ(text.size(), 4u);
  // Both pieces with their outline, then both pieces' letters alone.
  EXPECT_EQ(text[0].text, "Lean");
  EXPECT_TRUE(text[0].font.italic);
  EXPECT_EQ(text[0].color, (ui::Color{0, 255, 0}));
  EXPECT_EQ(text[0].outline_px, 2);
  EXPECT_EQ(text[1].text, " on");
  EXPECT_FALSE(text[1].font.italic);
  EXPECT_EQ(text[1].color, ui::colors::kYellow);
  EXPECT_EQ(text[1].box.left, text[0].box.Right());
  EXPECT_EQ(text[2].text, "Lean");
  // The second pass lays bare letters over the first, so an outline that reaches into the
  // neighbouring piece does not cover its letters.
  EXPECT_EQ(text[2].outline_px, 0);
  EXPECT_EQ(text[3].outline_px, 0);
  // The underline: its outline, then the line in the piece's colour.
  const std::vector<DrawOp> fills = Ops(DrawOp::Kind::kFill);
  // Other fills, such as the background's, are in the list too, so the count is a minimum and the
  // underline is read from the end.
  ASSERT_GE(fills.size(), 2u);
  const DrawOp& line = fills.back();
  EXPECT_EQ(line.color, (ui::Color{0, 255, 0}));
  EXPECT_EQ(line.box.left, text[0].box.left);
  EXPECT_EQ(line.box.width, text[0].box.width);
  EXPECT_EQ(fills[fills.size() - 2].color, ui::colors::kBlack);
}

TEST_F(ScriptStylingTest, IgnoringTheStylingShowsTheTextAsEver) {
  CueStyle style;
  style.ignore_script_styling = true;
  overlay().SetCueStyle(style);
  overlay().ShowStyledCue("{y:i}Lean on", LeaningWord());
  EXPECT_TRUE(Ops(DrawOp::Kind::kOutlinedText).empty());
  EXPECT_EQ(overlay().Label2.text(), "{y:i}Lean on");
  // Unticked while the cue shows: its styling comes back, and goes again.
  style.ignore_script_styling = false;
  // The cue is not shown again here, so the overlay has to keep its styling even while that is
  // ignored.
  overlay().SetCueStyle(style);
  EXPECT_EQ(Ops(DrawOp::Kind::kOutlinedText).size(), 4u);
  style.ignore_script_styling = true;
  overlay().SetCueStyle(style);
  EXPECT_TRUE(Ops(DrawOp::Kind::kOutlinedText).empty());
  EXPECT_EQ(Ops(DrawOp::Kind::kText).size(), 3u);
}

TEST_F(ScriptStylingTest, APlainCueAfterAStyledOneIsBackOnTheLabels) {
  overlay().ShowStyledCue("{y:i}Lean on", LeaningWord());
  // The same words as the styled cue without its code, so any styling left over would fit them and
  // show up as outlined pieces.
  overlay().ShowCue("Lean on");
  EXPECT_TRUE(Ops(DrawOp::Kind::kOutlinedText).empty());
  EXPECT_EQ(Ops(DrawOp::Kind::kText).size(), 3u);
  EXPECT_EQ(overlay().Label2.text(), "Lean on");
  overlay().ShowStyledCue("{y:i}Lean on", LeaningWord());
  overlay().BlankCue();
  EXPECT_TRUE(Ops(DrawOp::Kind::kOutlinedText).empty());
}

// In the classic look a styled cue takes the plain one's place: the line
// never jumps between a plain cue and a styled one.
TEST_F(ScriptStylingTest, AStyledCueInTheClassicLookSitsWhereAPlainOneDoes) {
  for (const telvora::CuePosition position : {telvora::CuePosition::kBottom, telvora::CuePosition::kTop}) {
    SCOPED_TRACE(position == telvora::CuePosition::kBottom ? "bottom" : "top");
    CueStyle style;
    style.position = position;
    overlay().SetCueStyle(style);
    overlay().ShowCue("Lean on");
    const ui::Rect strip = overlay().bounds();
    std::optional<int> plain_top;  // the copy in the cue's colour, over the outline's
    for (const DrawOp& op : Ops(DrawOp::Kind::kText)) {
      // There is no break, so the last yellow copy drawn is the one compared.
      if (op.color == ui::colors::kYellow) plain_top = op.box.top;
    }
    ASSERT_TRUE(plain_top);
    overlay().ShowStyledCue("{y:i}Lean on", LeaningWord());
    EXPECT_EQ(overlay().bounds(), strip);
    const std::vector<DrawOp> pieces = Ops(DrawOp::Kind::kOutlinedText);
    ASSERT_FALSE(pieces.empty());
    EXPECT_NEAR(pieces[0].box.top, *plain_top, 4);
  }
}

TEST_F(ScriptStylingTest, TheSecondCueShowsBesideAStyledFirstAndChangesWithIt) {
  overlay().ShowSecondCue("Second one");
  overlay().ShowStyledCue("{y:i}Lean on", LeaningWord());
  std::vector<DrawOp> text = Ops(DrawOp::Kind::kOutlinedText);
  // Four operations for the first cue's two pieces in two passes and one for the plain second cue,
  // which is still read at index 4 once it is moved below.
  ASSERT_EQ(text.size(), 5u);
  // Above the first's, white at 80 % of its size.
  EXPECT_EQ(text[4].text, "Second one");
  EXPECT_EQ(text[4].color, ui::colors::kWhite);
  // Integer arithmetic drops the fraction: 24 pt at 80 % gives 19, not 19.2.
  EXPECT_EQ(text[4].font.size_pt, 24 * 80 / 100);
  EXPECT_LT(text[4].box.top, text[0].box.top);
  EXPECT_FALSE(overlay().SecondText.visible());
  overlay().ShowSecondCue("Another");
  text = Ops(DrawOp::Kind::kOutlinedText);
  ASSERT_EQ(text.size(), 5u);
  EXPECT_EQ(text[4].text, "Another");
  overlay().SetSecondCueBelow(true);
  text = Ops(DrawOp::Kind::kOutlinedText);
  EXPECT_GT(text[4].box.top, text[0].box.top);
  overlay().HideSecondCue();
  EXPECT_EQ(Ops(DrawOp::Kind::kOutlinedText).size(), 4u);
}

TEST_F(ScriptStylingTest, TheSecondScriptsStylingIsDrawnTooUnlessIgnored) {
  overlay().ShowCue("First");
  overlay().ShowStyledSecondCue("{y:i}Lean on", LeaningWord());
  std::vector<DrawOp> text = Ops(DrawOp::Kind::kOutlinedText);
  // The plain first cue leaves the labels as well once the second is styled: one operation for
  // "First", then two pieces in two passes.
  ASSERT_EQ(text.size(), 5u);
  EXPECT_EQ(text[0].text, "First");
  EXPECT_EQ(text[1].text, "Lean");
  EXPECT_TRUE(text[1].font.italic);
  EXPECT_EQ(text[1].font.size_pt, 24 * 80 / 100);
  EXPECT_EQ(text[1].color, (ui::Color{0, 255, 0}));
  EXPECT_EQ(text[2].text, " on");
  EXPECT_EQ(text[2].color, ui::colors::kWhite);
  CueStyle style;
  style.ignore_script_styling = true;
  overlay().SetCueStyle(style);
  EXPECT_TRUE(Ops(DrawOp::Kind::kOutlinedText).empty());
  EXPECT_EQ(overlay().SecondText.text(), "{y:i}Lean on");
  EXPECT_TRUE(overlay().SecondText.visible());
}

}  // namespace
